// Replacing a file atomically, watched call by call: the temporary is written and flushed
// before it is renamed over the old file, and the folder is flushed after; a step that fails
// leaves the old file (or, once renamed, the new one) and no temporary.
#include "engine/prefs/atomic_file.h"

#include <algorithm>   // sort folder listings
#include <cerrno>      // the failures made up here
#include <cstring>     // strerror for expected reasons
#include <filesystem>  // temp folders
#include <fstream>     // writing and reading raw files
#include <iterator>    // istreambuf_iterator to read raw files
#include <map>         // names by descriptor
#include <string>      // call lines
#include <vector>      // recorded calls

#include <unistd.h>  // getpid for folder and temporary names

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"  // SerializationError

namespace atomic_file_test {

namespace fs = std::filesystem;

// The real calls, each recorded as one line naming its file by the name inside the folder (the
// process id in a temporary's name shown as "P"); one chosen call can fail instead.
class RecordedCalls : public engine::FileCalls {
public:
  explicit RecordedCalls(fs::path folder) : folder_(std::move(folder)) {}

  std::vector<std::string> lines;
  std::string failing;     // the line of the call that fails, once
  int failure = 0;         // its errno
  std::size_t piece = 0;   // when not 0, the most bytes one write takes

  int CreateExclusive(const fs::path& file) override {
    if (Fails("create " + Name(file))) return -1;
    return Opened(file, FileCalls::CreateExclusive(file));
  }
  int OpenFolder(const fs::path& folder) override {
    if (Fails("open " + Name(folder))) return -1;
    return Opened(folder, FileCalls::OpenFolder(folder));
  }
  ssize_t Write(int fd, const char* data, std::size_t size) override {
    if (piece > 0) size = std::min(size, piece);
    if (Fails("write " + names_[fd] + " " + std::to_string(size))) return -1;
    return FileCalls::Write(fd, data, size);
  }
  int Sync(int fd) override {
    if (Fails("sync " + names_[fd])) return -1;
    return FileCalls::Sync(fd);
  }
  int Close(int fd) override {
    const std::string line = "close " + names_[fd];
    names_.erase(fd);
    const int result = FileCalls::Close(fd);  // a failed close still frees the descriptor
    if (Fails(line)) return -1;
    return result;
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    if (Fails("rename " + Name(from) + " to " + Name(to))) return -1;
    return FileCalls::Rename(from, to);
  }
  int Unlink(const fs::path& file) override {
    if (Fails("unlink " + Name(file))) return -1;
    return FileCalls::Unlink(file);
  }

private:
  std::string Name(const fs::path& path) const {
    if (path == folder_) return "folder";
    std::string name = path.filename().string();
    const std::string pid = "-" + std::to_string(::getpid()) + "-";
    if (const auto at = name.find(pid); at != std::string::npos) name.replace(at, pid.size(), "-P-");
    return name;
  }
  bool Fails(const std::string& line) {
    lines.push_back(line);
    if (line != failing) return false;
    failing.clear();
    errno = failure;
    return true;
  }
  int Opened(const fs::path& path, int fd) {
    if (fd >= 0) names_[fd] = Name(path);
    return fd;
  }

  fs::path folder_;
  std::map<int, std::string> names_;
};

void WriteRaw(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string ReadRaw(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

using Lines = std::vector<std::string>;

// A fresh folder per test, removed afterwards.
class AtomicFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("atomic_file_test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

const char* const kNew = "{\"new\":true}";  // 12 bytes

TEST_F(AtomicFileTest, TheTemporaryIsWrittenAndFlushedBeforeTheRenameAndTheFolderIsFlushedAfter) {
  struct Case {
    const char* what;
    bool oldFile;            // a file to replace is there
    bool othersTemporary;    // a temporary of the first free name is someone else's
    std::size_t piece;       // the most bytes one write takes (0: all)
    Lines calls;
  };
  const Case cases[] = {
      {"a new file", false, false, 0,
       {"create prefs.json.tmp-P-0", "write prefs.json.tmp-P-0 12", "sync prefs.json.tmp-P-0",
        "close prefs.json.tmp-P-0", "rename prefs.json.tmp-P-0 to prefs.json", "open folder", "sync folder",
        "close folder"}},
      {"replacing the old file", true, false, 0,
       {"create prefs.json.tmp-P-0", "write prefs.json.tmp-P-0 12", "sync prefs.json.tmp-P-0",
        "close prefs.json.tmp-P-0", "rename prefs.json.tmp-P-0 to prefs.json", "open folder", "sync folder",
        "close folder"}},
      {"writes taking five bytes at a time", true, false, 5,
       {"create prefs.json.tmp-P-0", "write prefs.json.tmp-P-0 5", "write prefs.json.tmp-P-0 5",
        "write prefs.json.tmp-P-0 2", "sync prefs.json.tmp-P-0", "close prefs.json.tmp-P-0",
        "rename prefs.json.tmp-P-0 to prefs.json", "open folder", "sync folder", "close folder"}},
      {"the first temporary name taken", true, true, 0,
       {"create prefs.json.tmp-P-0", "create prefs.json.tmp-P-1", "write prefs.json.tmp-P-1 12",
        "sync prefs.json.tmp-P-1", "close prefs.json.tmp-P-1", "rename prefs.json.tmp-P-1 to prefs.json",
        "open folder", "sync folder", "close folder"}},
  };
  const std::string taken = "prefs.json.tmp-" + std::to_string(::getpid()) + "-0";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path file = dir_ / "prefs.json";
    if (c.oldFile) WriteRaw(file, "{\"old\":true}");
    if (c.othersTemporary) WriteRaw(dir_ / taken, "another writer's");
    RecordedCalls calls(dir_);
    calls.piece = c.piece;
    engine::ReplaceFileAtomically(file, kNew, calls);
    EXPECT_EQ(calls.lines, c.calls);
    EXPECT_EQ(ReadRaw(file), kNew);
    if (c.othersTemporary) {
      EXPECT_EQ(ReadRaw(dir_ / taken), "another writer's");
    }
    EXPECT_EQ(Names(dir_).size(), c.othersTemporary ? 2u : 1u);
  }
}

// Before the rename a failure leaves the old file and takes the temporary away; after it the
// new file is in place and the failure to flush the folder is still told.
TEST_F(AtomicFileTest, AFailingStepLeavesOneWholeFileAndNoTemporary) {
  struct Case {
    const char* failing;  // the call that fails
    int failure;
    const char* message;  // empty: no failure is raised
    bool replaced;        // the new file is in place afterwards
    Lines after;          // the calls from the failing one on
  };
  const Case cases[] = {
      {"create prefs.json.tmp-P-0", EACCES, "cannot create temporary file", false, {"create prefs.json.tmp-P-0"}},
      {"write prefs.json.tmp-P-0 12", ENOSPC, "cannot write", false,
       {"write prefs.json.tmp-P-0 12", "unlink prefs.json.tmp-P-0", "close prefs.json.tmp-P-0"}},
      {"write prefs.json.tmp-P-0 12", EINTR, "", true,
       {"write prefs.json.tmp-P-0 12", "write prefs.json.tmp-P-0 12", "sync prefs.json.tmp-P-0",
        "close prefs.json.tmp-P-0", "rename prefs.json.tmp-P-0 to prefs.json", "open folder", "sync folder",
        "close folder"}},
      {"sync prefs.json.tmp-P-0", EIO, "cannot flush", false,
       {"sync prefs.json.tmp-P-0", "unlink prefs.json.tmp-P-0", "close prefs.json.tmp-P-0"}},
      {"close prefs.json.tmp-P-0", EIO, "cannot close", false,
       {"close prefs.json.tmp-P-0", "unlink prefs.json.tmp-P-0"}},
      {"rename prefs.json.tmp-P-0 to prefs.json", EXDEV, "cannot replace", false,
       {"rename prefs.json.tmp-P-0 to prefs.json", "unlink prefs.json.tmp-P-0"}},
      {"open folder", EACCES, "cannot open folder", true, {"open folder"}},
      {"sync folder", EIO, "cannot flush folder", true, {"sync folder", "close folder"}},
      {"sync folder", EINVAL, "", true, {"sync folder", "close folder"}},  // flushing folders unsupported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.failing) + ": " + std::strerror(c.failure));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path file = dir_ / "prefs.json";
    WriteRaw(file, "{\"old\":true}");
    RecordedCalls calls(dir_);
    calls.failing = c.failing;
    calls.failure = c.failure;
    std::string raised;
    try {
      engine::ReplaceFileAtomically(file, kNew, calls);
    } catch (const engine::SerializationError& e) {
      raised = e.what();
    }
    if (*c.message) {
      EXPECT_NE(raised.find(c.message), std::string::npos) << raised;
      EXPECT_NE(raised.find(std::strerror(c.failure)), std::string::npos) << raised;
    } else {
      EXPECT_EQ(raised, "");
    }
    EXPECT_EQ(ReadRaw(file), c.replaced ? kNew : "{\"old\":true}");
    EXPECT_EQ(Names(dir_), Lines{"prefs.json"});
    const auto from = std::find(calls.lines.begin(), calls.lines.end(), c.failing);
    EXPECT_EQ(Lines(from, calls.lines.end()), c.after);
  }
}

}  // namespace atomic_file_test

// Writer half of the prefs kill test: saves one complete value set after the other, for ever,
// until the driver kills it. Resumes after the generation it finds in the file.
#include <cstdio>  // usage line

#include "engine/prefs/pref_store.h"  // the store under test
#include "prefs_crash_sets.h"         // the value sets

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_crash_writer FILE\n");
    return 2;
  }
  engine::PrefStore store(argv[1]);
  long long found = 0;
  long long generation = prefs_crash::CheckCompleteSet(store, found).empty() ? found + 1 : 0;
  for (;; ++generation) {
    prefs_crash::FillSet(store, generation);
    if (!store.Save()) return 1;  // the store logged why
  }
}

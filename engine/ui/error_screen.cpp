#include "engine/ui/error_screen.h"

#include <memory>   // the watcher
#include <utility>  // moving the quit call

#include "engine/app/runtime.h"       // Escape
#include "engine/scene/node.h"        // the widget tree
#include "engine/scene/scene.h"       // where it goes
#include "engine/ui/button.h"         // Quit
#include "engine/ui/button_face.h"    // its rounded face
#include "engine/ui/canvas.h"         // the root
#include "engine/ui/font.h"           // measuring lines
#include "engine/ui/image_widget.h"   // backgrounds
#include "engine/ui/text_widget.h"    // the texts
#include "engine/ui/ui_rect.h"        // placement

namespace engine {
namespace {

constexpr float kWidth = 540.0f;       // canvas reference width
constexpr float kMessageWidth = 470.0f;
constexpr float kMessageSize = 22.0f;  // font size of the failure text

// Runs the quit call when Escape goes down.
class EscapeWatch : public Behaviour {
public:
  std::function<void()> quit;

protected:
  void OnFrame() override {
    Runtime* rt = Runtime::TryCurrent();
    // Both guards matter: there may be no current runtime, and calling an empty std::function
    // would throw std::bad_function_call.
    if (rt && quit && rt->GetInput().KeyPressedThisFrame(KeyEscape)) quit();
  }
};

UiRect* Place(Node* node, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  UiRect* r = node->AddBehaviour<UiRect>();
  // Equal anchors pin the rectangle to a single point of its parent, and the pivot makes
  // `position` refer to the middle of its top edge. Canvas y runs up, so under a top anchor a
  // negative y moves the widget down.
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = {0.5f, 1.0f};
  r->anchoredPosition = position;
  r->size = size;
  return r;
}

TextWidget* AddText(Node* node, const std::string& text, float size, Colour colour, TextAlign align) {
  TextWidget* t = node->AddBehaviour<TextWidget>();
  t->text = text;
  t->fontSize = size;
  t->colour = colour;
  t->align = align;
  return t;
}

}  // namespace

// Greedy filling: each word joins the current line if it fits, otherwise it starts the next one.
// Runs of spaces collapse to one, and spaces at a break disappear. The result holds at least one
// line, which is empty for empty text.
std::vector<std::string> BreakLines(const Font& font, int pixelHeight, std::string_view text, float width) {
  std::vector<std::string> lines;
  std::string line;
  float lineWidth = 0.0f;
  std::size_t i = 0;
  auto advanceOf = [&](std::string_view piece) {
    float w = 0.0f;
    for (std::size_t j = 0; j < piece.size();) w += font.GetGlyph(NextCodePoint(piece, j), pixelHeight).advance;
    return w;
  };
  const float space = advanceOf(" ");
  auto flush = [&] {
    lines.push_back(line);
    line.clear();
    lineWidth = 0.0f;
  };
  // The bound includes text.size() so that one last pass can flush the unfinished line.
  while (i <= text.size()) {
    if (i == text.size()) {
      // A final '\n' has already flushed its line, so "a\n" gives one line and not an extra empty
      // one.
      if (!line.empty() || lines.empty()) flush();
      break;
    }
    if (text[i] == '\n') {
      flush();
      ++i;
      continue;
    }
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    std::string_view word = text.substr(i, end - i);
    const float w = advanceOf(word);
    // The joining space counts only when a word precedes it. With width 100, a line of 60, a space
    // of 5 and a word of 40, the sum is 105, so the word moves down and the new line starts at 40.
    const float needed = line.empty() ? w : lineWidth + space + w;
    if (needed <= width) {
      if (!line.empty()) line += ' ';
      line += word;
      lineWidth = needed;
    } else if (w <= width) {
      flush();
      line = word;
      lineWidth = w;
    } else {
      // A word wider than a line: as much of it as fits on each line.
      if (!line.empty()) flush();
      for (std::size_t j = 0; j < word.size();) {
        // NextCodePoint moves j past a whole character, so the piece from `at` to j never splits a
        // multi-byte sequence.
        const std::size_t at = j;
        const float g = font.GetGlyph(NextCodePoint(word, j), pixelHeight).advance;
        // A single glyph wider than the line is still placed, alone, because an empty line is not
        // flushed. The word's last piece stays in `line` with its width, so the next word can
        // follow on the same line.
        if (lineWidth + g > width && !line.empty()) flush();
        line += word.substr(at, j - at);
        lineWidth += g;
      }
    }
    i = end;
  }
  return lines;
}

Node* ShowErrorScreen(Scene& scene, const std::string& title, const std::string& message,
                      std::function<void()> quit) {
  ErrorScreenButton button;
  button.press = std::move(quit);
  return ShowErrorScreen(scene, title, message, std::move(button));
}

Node* ShowErrorScreen(Scene& scene, const std::string& title, const std::string& message, ErrorScreenButton button,
                      Node* parent) {
  Node* root = scene.CreateNode("ErrorScreen", parent);
  Canvas* canvas = parent ? parent->GetBehaviourInParent<Canvas>() : root->AddBehaviour<Canvas>();
  if (parent) {
    UiRect* whole = root->AddBehaviour<UiRect>();
    whole->anchorMin = {0.0f, 0.0f};
    whole->anchorMax = {1.0f, 1.0f};
    whole->size = {0.0f, 0.0f};
  }
  EscapeWatch* watch = root->AddBehaviour<EscapeWatch>();
  watch->quit = button.press;

  Node* background = scene.CreateNode("Background", root);
  UiRect* fill = background->AddBehaviour<UiRect>();
  fill->anchorMin = {0.0f, 0.0f};
  fill->anchorMax = {1.0f, 1.0f};
  fill->size = {0.0f, 0.0f};
  background->AddBehaviour<ImageWidget>()->colour = Colour(0.12f, 0.12f, 0.15f, 1.0f);
  // A press anywhere on the screen lands on it (and does nothing) rather than on whatever the
  // screen covers in the same canvas.
  background->AddBehaviour<Button>();

  Node* heading = scene.CreateNode("Title", root);
  Place(heading, {0.5f, 1.0f}, {0.0f, -110.0f}, {kWidth - 40.0f, 50.0f});
  AddText(heading, title, 34.0f, Colour(1.0f, 0.78f, 0.3f, 1.0f), TextAlign::Centre);

  // The failure text, broken to fit; without a font (it did not load either) it stays one
  // line: the log has it in full.
  std::vector<std::string> lines{message};
  if (canvas && canvas->defaultFont) lines = BreakLines(*canvas->defaultFont, static_cast<int>(kMessageSize), message, kMessageWidth);
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
  Node* body = scene.CreateNode("Message", root);
  const float lineHeight = kMessageSize * 1.25f;
  Place(body, {0.5f, 1.0f}, {0.0f, -190.0f}, {kMessageWidth, lineHeight * static_cast<float>(lines.size())});
  AddText(body, text, kMessageSize, Colour(0.92f, 0.92f, 0.92f, 1.0f), TextAlign::TopLeft)->lineSpacing = 1.25f;

  Node* buttonNode = scene.CreateNode(button.label, root);
  Place(buttonNode, {0.5f, 0.0f}, {0.0f, 220.0f}, {220.0f, 80.0f});
  ImageWidget* face = buttonNode->AddBehaviour<ImageWidget>();
  face->sprite = MakeButtonFace(220, 80, 26.0f);  // drawn here: the screen needs no content
  face->colour = button.colour;
  buttonNode->AddBehaviour<Button>()->AddClickListener(std::move(button.press));
  Node* label = scene.CreateNode("Label", buttonNode);
  AddText(label, button.label, 34.0f, Colour(1.0f, 1.0f, 1.0f, 1.0f), TextAlign::Centre);

  Node* hint = scene.CreateNode("Hint", root);
  Place(hint, {0.5f, 0.0f}, {0.0f, 120.0f}, {kWidth - 40.0f, 30.0f});
  AddText(hint, button.hint, 18.0f, Colour(0.6f, 0.6f, 0.65f, 1.0f), TextAlign::Centre);
  return root;
}

}  // namespace engine

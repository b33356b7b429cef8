#pragma once

#include <string>

namespace engine {

class app;
struct reader_view;

// The page's accessible mirror of the screen. The canvas is hidden from screen readers; beside
// it the page keeps an element for each thing a reader should find (ui_reader): a button for each
// control in reach with its name and state, a text box for a field, headings, texts and the
// pictures' subjects, each laid invisibly over where the canvas draws it (a finger exploring the
// screen finds it there). Focus on the page's elements and the game's focus are one: the element
// of the focused control holds the page's focus, and an element that takes the focus (a reader's
// cursor, a click) moves the game's there. A polite live region reads the announcements out, and
// the page's language is the interface's.
class page_reader {
 public:
  // Builds the mirror and the live region in the page, once.
  static void install();
  // Brings the mirror in step with the screen; nothing is done when nothing changed for a reader.
  static void publish(app& a);
  // The same in a task of its own, after the page's task now (a frame's): the mirror's changes
  // for a new screen cost a slow phone about as much as drawing it, and the two would make one
  // long task. The page then calls `sc_web_reader_due`, which publishes. Asked again before that,
  // it is still done once.
  static void publish_soon();
  // Reads a text out in the live region, after what the reader is saying.
  static void say(const std::string& text);
  // What the page is given of a view: JSON.
  static std::string to_json(const reader_view& v);
};

}  // namespace engine

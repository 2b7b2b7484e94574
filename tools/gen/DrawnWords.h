#pragma once
// DrawnWords: the check that every word a picture draws is in the picture's
// language. While a picture is drawn (a Scope on the drawing thread), every
// text that reaches the page must have been cleared first: a translation the
// picture asked for, or a name kept as written (the game's title). Text with
// no letters (numbers, "+3", "x2", "/") needs nothing. An English word drawn
// straight into a picture therefore fails the build, naming the picture and
// the words, instead of showing English to every player.
//
// Fitted text (drawTextFit, drawTitle) may shrink a little for a longer
// translation; shrinking below kLeastFit of its size is an overflow.
// Outside a Scope (tests of the drawing kit, the desktop icons) nothing is
// checked. Each drawing thread has its own state.

#include <stdexcept>
#include <string>

namespace orchard_content {

class UntranslatedWords : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DrawnWords {
  public:
    // The smallest share of its size fitted text may be shrunk to.
    static constexpr double kLeastFit = 0.65;

    // Checks the calling thread's drawing from construction to destruction.
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        bool wasActive_;
    };

    // True while a Scope is active on the calling thread.
    static bool checking();
    // Marks `text` as fit to draw in the current picture; returns it.
    static const std::string& clear(const std::string& text);
    // True when a Scope is active and `text` was cleared (or needs nothing).
    static bool isCleared(const std::string& text);
    // Throws UntranslatedWords when a Scope is active and `text` has letters
    // but was not cleared.
    static void check(const std::string& text);
    // Throws TextOverflow (TextBox.h) when a Scope is active and fitting
    // `text` into maxWidthPx needs a scale below kLeastFit.
    static void checkFit(const std::string& text, double scale, double maxWidthPx);
    // True when the text has a letter that is not a multiplication sign
    // ("x" beside a digit).
    static bool hasLetters(const std::string& text);
};

// A name that stays as written in every language (the game's title).
inline const std::string& keptAsWritten(const std::string& name) {
    return DrawnWords::clear(name);
}

} // namespace orchard_content

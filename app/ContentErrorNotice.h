#pragma once
// ContentErrorNotice: what the player sees at launch when content the game
// needs is missing or damaged (StartupContent): a plain panel naming the
// files, over the logo screen, instead of a game whose boards show no fruit.
//
// It is drawn with as little content as possible: a solid panel that needs no
// picture, and the text in the first font that still loads (with none left,
// the panel alone shows; the log line names the files). A tap anywhere or the
// back key closes it; the opener decides what follows. Reported to the
// harness as "ContentErrorNotice". Main thread only.

#include "app/StartupContent.h"
#include "engine/ui/DialogLayer.h"

#include <vector>

class ContentErrorNotice : public grove::DialogLayer {
  public:
    // At most this many files are named; the rest are counted.
    static constexpr size_t kNamedFiles = 4;

    // A built notice for these problems (not empty), not yet opened.
    static grove::RefPtr<ContentErrorNotice>
    create(const std::vector<StartupContent::Problem>& problems);

    ContentErrorNotice();
    bool onTouchBegan(grove::Touch& touch) override;

    // The text shown (also when no font could draw it).
    const std::string& getText() const { return text_; }

  private:
    std::string text_;
};

#pragma once
// QuitConfirmLayer: the question the main menu asks before the game ends on
// the back key (Escape on a desktop). A board in the dialogs' style drops in
// over a dim backdrop with the question and two buttons, in the player's
// language: yes closes with kQuit, no and the back key close with kStay. The
// opener decides what a result means (the menu hands kQuit to the services'
// exit), in the close callback it sets.
//
// Pictures: "QuitConfirm_Board.png", "QuitConfirm_Yes_1.png" / "_2.png" and
// "QuitConfirm_No_1.png" / "_2.png", each as "L<language>_" + name for a
// language 1 to 9. Reported to the harness as "QuitConfirmLayer". Positions
// are design points; main thread only.

#include "engine/ui/DialogLayer.h"

#include <string>

class QuitConfirmLayer : public grove::DialogLayer {
  public:
    static constexpr int kStay = 0;
    static constexpr int kQuit = 1;
    static constexpr grove::Vec2 kBoardPlace{240, 420};
    static constexpr float kButtonsY = 85; // on the board, from its bottom edge
    static constexpr float kYesX = 110, kNoX = 270;

    // A built dialog in the player record's language, not yet opened.
    static grove::RefPtr<QuitConfirmLayer> create();
    QuitConfirmLayer();

    // The buttons (sender: the tapped item).
    void yesCallback(grove::Node* sender);
    void noCallback(grove::Node* sender);

  protected:
    void onBack() override;

  private:
    void answer(int result);
};

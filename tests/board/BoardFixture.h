#pragma once
// BoardFixture: puts the board screen straight into a state that play
// reaches only through many steps (a later continue tier, a tip on screen, an
// out-of-moves check already made once), for the tests that start there.
// Everything else a test reads through model() and BoardProbe.

#include "board/PlayingGameScene.h"

struct BoardFixture {
    // The continue offers already made: the next coin continue is tier + 1.
    static void setContinueTier(PlayingGameScene& board, int tier) { board.relifeTime_ = tier; }
    // finger shows tip n (1-based) of the level's tips.
    static void showTipFinger(PlayingGameScene& board, grove::Node* finger, int n) {
        board.tutorial_.finger_ = finger;
        board.tutorial_.tipsLeft_ = board.tutorial_.tipsTotal_ - n;
    }
    // The out-of-moves check has looked once: the next one decides.
    static void outOfMovesCheckedOnce(PlayingGameScene& board) { board.moveOutRecheck_ = -1; }
};

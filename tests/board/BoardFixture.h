#pragma once
// BoardFixture: the tests' way into the board screen's private side. It hands
// out the screen's mechanics, so that a test runs one step of one mechanic on
// its own (a gravity pass, a hit, an end check) through that mechanic's own
// interface, and puts the screen straight into a state that play reaches
// only through many steps (a tip on screen). What a test reads it reads
// through model() and BoardProbe. Test and benchmark code only.

#include "board/PlayingGameScene.h"

struct BoardFixture {
    // finger shows tip n (1-based) of the level's tips.
    static void showTipFinger(PlayingGameScene& board, grove::Node* finger, int n) {
        board.tutorial_.finger_ = finger;
        board.tutorial_.tipsLeft_ = board.tutorial_.tipsTotal_ - n;
    }

    // The board's mechanics, to run one step on its own where a test isolates it.
    static TargetsAndEnd& targets(PlayingGameScene& board) { return board.targets_; }
    static Boosters& boosters(PlayingGameScene& board) { return board.boosters_; }
    static Obstacles& obstacles(PlayingGameScene& board) { return board.obstacles_; }
    static Specials& specials(PlayingGameScene& board) { return board.specials_; }
    static LineDrawing& lineDrawing(PlayingGameScene& board) { return board.lineDrawing_; }
    static ChainResolution& resolution(PlayingGameScene& board) { return board.resolution_; }
    static GravityRefill& gravity(PlayingGameScene& board) { return board.gravity_; }
    static ContinueOffers& continueOffers(PlayingGameScene& board) { return board.continueOffers_; }
    // Touch and the booster bar on or off, as the end of play sets them.
    static void setBoosterBarEnabled(PlayingGameScene& board, bool enabled) {
        board.boosters_.setBarEnabled(enabled);
    }

    // One step of a mechanic, run now as its timer or event would run it (the
    // level dialogs' tests call these).
    static void offerContinue(PlayingGameScene& board, float dtSec) {
        board.continueOffers_.offerContinue(dtSec);
    }
    static void openResultScreen(PlayingGameScene& board, float dtSec) {
        board.continueOffers_.openResultScreen(dtSec);
    }
    static void showTip(PlayingGameScene& board, int tip) { board.showTip(tip); }
};

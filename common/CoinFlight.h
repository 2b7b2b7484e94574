#pragma once
// CoinFlight: coins paid into the purse piece by piece. Each piece is the
// "CoinGetAni" animation that appears in the start area, jumps once in place
// and flies to the purse point; as it lands its coins are added to the
// player's purse (GlobalData::setTotalCoin, saved at once) and the opener's
// per-piece callback refreshes its labels. "Music/GetCoin.mp3" plays when
// the flight starts and every 0.3 s until the last piece lands; then the done
// callback runs and the flight removes itself.
//
// Pieces: total / pieceValue of them (integer division), piece i waiting
// 0.2 x i s before its jump. The last piece carries the remainder, so the
// purse always gets the whole total: 7 coins as 2-coin pieces fly 3 pieces
// (2, 2 and 3). A total smaller than one piece flies as one piece of the
// total.
//
// Each flight is its own object with its own counters and its own sound
// timer: flights running at once (even on one parent) each pay exactly their
// own total. A flight that leaves the stage before its last piece lands (its
// screen replaced) pays what is still in the air at once, without callbacks,
// so leaving a screen never loses coins.
//
// Ownership: the flight is a plain node added to the parent (at the origin,
// so its pieces use the parent's coordinates); the parent owns it and it owns
// its pieces. Callbacks run from the pieces' actions, only while the flight
// is on stage; the parent should be the opener or inside it, so a callback
// never outlives what it refreshes. Positions are design points in the
// parent's space; durations seconds. Main thread only.

#include "engine/core/Node.h"

#include <functional>
#include <vector>

class CoinFlight : public grove::Node {
  public:
    // The z-order pieces fly at on their parent.
    static constexpr int kDefaultZ = 3;
    static constexpr float kSoundIntervalSec = 0.3f;

    struct Params {
        int pieceValue = 2; // coins per piece (the last one carries the remainder)
        int total = 0;      // coins paid by the whole flight
        grove::Vec2 purse;  // where pieces land
        float pieceScale = 0.3f;
        // Start area: piece i appears at (start.x + startStepX x (r mod
        // startSlots), start.y) for a random r.
        grove::Vec2 start{200, 360};
        float startStepX = 20;
        int startSlots = 5;
        // Jump: height 200 + 30k in 1.0 + 0.1k s for k = a random mod jumpSteps.
        int jumpSteps = 5;
        int z = kDefaultZ;
        // The coins are in the purse already (saved with the purchase as one
        // step): landing pieces only show them arriving, and a flight that
        // leaves early pays nothing more. paid() still counts what landed.
        bool prepaid = false;
        // After each landing, the purse already holding its coins: amount is
        // what that piece added.
        std::function<void(int amount)> onPieceLanded;
        // Once, after the last landing's onPieceLanded. The flight is still
        // valid during the call and leaves its parent right after.
        std::function<void(const CoinFlight& flight)> onDone;
    };

    // The screens that pay coins into their purse, each with its own look.
    enum class Purse { ResultScreen, Shop, Map, Wheel };
    // The flight of total coins as pieces of pieceValue into that screen's
    // purse: its landing point, the piece size for the piece value and the
    // jump's variety, in one table for every screen. The callbacks and
    // prepaid are left for the opener.
    static Params paramsFor(Purse purse, int pieceValue, int total);

    // Starts a flight on parent (which must be given). Returns it (owned by
    // parent), or nullptr when there is nothing to pay (total <= 0, logged
    // when negative); no callback runs then. A pieceValue below 1 is logged
    // and the total flies as one piece.
    static grove::RefPtr<CoinFlight> start(grove::Node* parent, Params params);

    int pieceValue() const { return params_.pieceValue; }
    int total() const { return params_.total; }
    bool isPrepaid() const { return params_.prepaid; }
    int pieceCount() const { return static_cast<int>(amounts_.size()); }
    int landedCount() const { return landed_; }
    int piecesFlying() const { return pieceCount() - landed_; }
    // Coins added to the purse so far.
    int paid() const { return paid_; }
    bool isDone() const { return landed_ == pieceCount(); }
    // What each piece carries, in flight order.
    const std::vector<int>& pieceAmounts() const { return amounts_; }

    // Flights in root's subtree, in tree order (root included).
    static std::vector<const CoinFlight*> flightsIn(const grove::Node* root);
    // Pieces still flying in root's subtree, over every flight there.
    static int piecesFlyingIn(const grove::Node* root);
    // Coins of prepaid flights in root's subtree that have not landed yet:
    // in the purse, not yet shown (a purse label subtracts them).
    static int prepaidFlyingIn(const grove::Node* root);

    void onExit() override;

  private:
    explicit CoinFlight(Params params);
    void launch();
    void coinSoundCall(float dtSec);
    // A piece landed: its amount goes into the purse at once.
    void coinFlyOverCall(grove::Node* piece, int amount);

    Params params_;
    std::vector<int> amounts_;
    int landed_ = 0;
    int paid_ = 0;
};

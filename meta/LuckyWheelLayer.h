#pragma once
// LuckyWheelLayer: the ten-sector prize wheel over the level map. One spin a
// day is free (the map's daily check grants it, getLuckyWheelFree); further
// spins cost 50 coins, and with too few coins the coin shop opens instead.
// The spin button and the pointer's hub both spin. Every spin draws a sector
// a (0..9, each 10 percent) and k (0..3) and turns the circle, slowing down
// (sine ease-out) over 4.7 + 0.2k s, seven times and on to the absolute
// rotation 2538 + 36a degrees, so sector a ends under the pointer (rotation
// 18 + 36a modulo 360; the art follows that rule), and then hands the
// sector's prize to the reward doubling (WatchVideoDoubleLayer, opener code
// 8), which the wheel pays when it closes: coins as a coin flight into the
// wheel's purse, a booster as a booster flight into a count panel that
// slides in from below.
//
// Spin counter: each spin adds one up to 10 and stays there; at 10 the chest
// opens and pays 50 coins, a lollipop and a reorder booster, and only it sets
// the counter back to 0. The counter is saved whenever it changes.
//
// Closing (close button or back key) is ignored while the circle turns, while
// coins or boosters fly and while a dialog of the wheel's own (the doubling,
// the shop) is open, so no prize or spin is lost. The close callback gets
// kAskForSpecialOffer when the opener code stored in the player record is
// still 1 (the daily check opened it and no spin happened since), else
// kClosed; the map then opens the special offer if it is on sale.
//
// Modal frame of the dialog base (tag 800, touches swallowed at -128). The
// opener sets the opener code (0 map button, 1 daily check) before create().
// Main thread only.

#include "engine/ui/DialogLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace grove {
class Label;
class Menu;
class MenuItemImage;
class Node;
class ProgressTimer;
class Sprite;
} // namespace grove

class MapToolPanel;

class LuckyWheelLayer : public grove::DialogLayer {
  public:
    // Close results.
    static constexpr int kClosed = 0;
    static constexpr int kAskForSpecialOffer = 1;
    static constexpr int kSectors = 10;
    static constexpr int kMaxSpins = 10;
    static constexpr int kSpinPrice = 50;
    // Opener codes read and written here.
    static constexpr int kDailyCheckOpener = 1;
    static constexpr int kShopOpener = 5;
    static constexpr int kDoublingOpener = 8;

    // A prize: type 0 coins, 1..3 that booster; amount coins or boosters.
    struct Prize {
        int type = 0;
        int amount = 0;
    };
    // The prize of sector a (0..9); other numbers give {0, 0}.
    static Prize prizeOfSector(int a);
    // The sector under the pointer when the circle's rotation is degrees.
    static int sectorAtRotation(float degrees);

    // A new, built wheel (never null); the opener adds it with openIn at z 4.
    static grove::RefPtr<LuckyWheelLayer> create();
    LuckyWheelLayer();
    ~LuckyWheelLayer() override;

    // Called after every change of the purse (a spin paid, a coin landed) so
    // the opener can refresh its own purse label.
    void setOnCoinsChanged(std::function<void()> fn) { onCoinsChanged_ = std::move(fn); }
    // Builds the dialogs the wheel opens by class name ("ShopBuyLayer");
    // without one, or when it gives null, nothing opens.
    void setDialogMaker(std::function<grove::RefPtr<grove::DialogLayer>(const std::string&)> fn) {
        dialogMaker_ = std::move(fn);
    }

    // The doubling's payout: type 0 flies amount coins (pieces of 10 above 10
    // coins, else of 2), 1..3 flies amount boosters of that type; other types
    // do nothing.
    void doubleTheLuckyGift(int type, int amount);
    // Rereads the purse from the player record and tells the opener.
    void setCoinNewNum();

    // --- state the harness and tests read ------------------------------------
    bool isFreeSpin() const { return freeSpin_; }
    int getSpinCount() const { return spins_; }
    // The sector of the last spin, -1 before the first.
    int getLandedSector() const { return landed_; }
    bool isSpinning() const { return spinning_; }
    float getCircleRotation() const;
    int getShownCoins() const { return coinNum_; }
    // Coin pieces still in the air, over every flight of the wheel.
    int coinsFlying() const;
    bool hasToolPanel() const { return toolPanel_ != nullptr; }
    bool isChestEnabled() const;

    // Buttons.
    void watchVideoCallback(grove::Node* sender);
    void nextSceneCallback(grove::Node* sender);
    void giftToolCallback(grove::Node* sender);
    void returnToolCallback(grove::Node* sender);

  protected:
    void onBack() override;
    void onExit() override;

  private:
    void build();
    void luckyWheelStartRotate();
    void stopRotateItself(grove::Node* circle);
    void pulseChest(float scale);
    void setSpins(int spins);
    // A coin flight (CoinFlight) of total coins as pieces of value into the
    // wheel's purse (the last piece carries any remainder); then() runs when
    // its last piece has landed, or at once when there is nothing to fly.
    void setCoinFlyNumCall(int value, int total, std::function<void()> then = nullptr);
    // After each landed piece: the purse labels follow.
    void coinFlyOverCall(int amount);
    // One booster flight; leavesAfter: the panel leaves when it lands.
    void setToolNewNumCall(int type, int count, bool leavesAfter);
    // It has landed: the record gains count.
    void toolFlyOverCall(int type, int count, bool leavesAfter);
    bool ownDialogOpen() const;

    std::function<void()> onCoinsChanged_;
    std::function<grove::RefPtr<grove::DialogLayer>(const std::string&)> dialogMaker_;
    bool freeSpin_ = false;
    int spins_ = 0;
    int sector_ = 0;
    int landed_ = -1;
    bool spinning_ = false;
    int coinNum_ = 0;
    int boostersFlying_ = 0;
    int flightSerial_ = 0;

    // Non-owning; children of this dialog or of its board.
    grove::Sprite* board_ = nullptr;
    grove::Sprite* circle_ = nullptr;
    grove::ProgressTimer* ring_ = nullptr;
    grove::Label* coinLabel_ = nullptr;
    grove::Label* spinLabel_ = nullptr;
    grove::Menu* menu_ = nullptr;
    grove::MenuItemImage* spinButton_ = nullptr;
    grove::MenuItemImage* chest_ = nullptr;
    MapToolPanel* toolPanel_ = nullptr;
};

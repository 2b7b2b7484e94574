// Pictures of the coin shop.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerShopPictures(Map&, Words& w) {
    w["CoinShop_Board.png"] = [](const Nums&, const Translate& tr) {
        return board(480, 660, kWood, tr("Coin Shop"));
    };
    auto shopCard = [](int item, bool pressed, bool grey, const Translate& tr) {
        Image img(156, 180);
        cairo_t* cr = img.cr();
        double dy = pressed ? 3 : 0;
        Color c = grey ? kGrey : item == 1 ? kOrange : kBlue;
        panel(cr, 6, 6 + dy, 144, 164, 22, lighter(c, 0.35), darker(c, 0.1), darker(c, 0.5), 3);
        const char* amount[] = {"", "Free", "100", "600", "1300"};
        // No prices: the store sets them, and the desktop edition gives the packs for
        // stars and days played, which the game shows on the card's foot.
        const char* price[] = {"", "Video", "", "", ""};
        if (item == 1) {
            drawVideoIcon(cr, 78, 62 + dy, 60, kWhite);
        } else {
            addCoinPile(cr, 78, 64 + dy, 70 + item * 10);
        }
        drawTextFit(cr, tr(amount[item]), 78, 118 + dy, 26, 136, kWhite, darker(c, 0.6), 3);
        if (*price[item]) {
            panel(cr, 24, 134 + dy, 108, 30, 14, hex(0x6AE04A), hex(0x2A9A20), hex(0x1A5A10), 2,
                  false);
            drawTextFit(cr, tr(price[item]), 78, 149 + dy, 18, 100, kWhite, hex(0x1A5A10), 2);
        }
        return img;
    };
    for (int i = 1; i <= 4; ++i) {
        std::string b = "CoinShop_Btn" + std::to_string(i);
        w[b + "_0.png"] = [shopCard, i](const Nums&, const Translate& tr) {
            return shopCard(i, false, false, tr);
        };
        w[b + "_1.png"] = [shopCard, i](const Nums&, const Translate& tr) {
            return shopCard(i, true, false, tr);
        };
    }
    w["CoinShop_BtnGrey.png"] = [shopCard](const Nums&, const Translate& tr) {
        return shopCard(1, false, true, tr);
    };
}

} // namespace orchard_content::pictures

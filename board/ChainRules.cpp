#include "board/ChainRules.h"
#include "common/ItemKind.h"

#include "board/PlayingGameScene.h"

#include <cstdlib>

bool ChainRules::isChainKind(int kind) {
    return ::isChainKind(kind);
}

bool ChainRules::touches(int a, int b) {
    if (a == b || !PlayingGameScene::isCell(a) || !PlayingGameScene::isCell(b)) return false;
    return std::abs(PlayingGameScene::rowOf(a) - PlayingGameScene::rowOf(b)) <= 1 &&
           std::abs(PlayingGameScene::columnOf(a) - PlayingGameScene::columnOf(b)) <= 1;
}

int ChainRules::chainKindAt(const PlayingGameScene& board, int cell) {
    if (!PlayingGameScene::isCell(cell)) return 0;
    grove::Node* item = board.itemOf(cell);
    if (!item || item->getParent() != &board) return 0;
    // The sampler reads the kind the board keeps with the item, not the cell record.
    auto it = board.model().items().find(item);
    if (it == board.model().items().end()) return 0;
    return isChainKind(it->second.kind) ? it->second.kind : 0;
}

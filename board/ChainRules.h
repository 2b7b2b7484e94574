#pragma once
// ChainRules: which items a drawn chain may take, as the board's sampler
// applies them, open to tools and hints that look for chains on the board.
//
// A chain starts on an item of a chain kind and grows by items of the same
// kind on one of the eight cells around its last cell; the sampler
// (LineDrawing) asks these same functions, so a chain
// these rules accept is one a finger can draw through the cells' centres on a
// settled board. Main thread only; nothing here changes the board.

class PlayingGameScene;

class ChainRules {
  public:
    // Whether a chain can be drawn through items of this kind.
    static bool isChainKind(int kind);
    // Whether cell b is one of the eight cells around cell a (a != b).
    static bool touches(int a, int b);
    // The kind a chain takes from the item of cell as the board holds it now;
    // 0 when the finger there starts no chain (no cell or item, an obstacle,
    // a monster, an item already off the board).
    static int chainKindAt(const PlayingGameScene& board, int cell);
};

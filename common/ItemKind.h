#pragma once
// Item kinds: the numbers the level file, the cell records and the target
// list use for what stands on a cell (or what a target counts), and the
// questions the board's rules ask of them. The numbers are fixed by the level
// file; code asks the predicates below instead of comparing numbers.
//
// In a cell record a locked fruit carries the kind of the fruit under its
// lock (1 to 6); the codes 7 to 12 exist only in the level file and, for 7 to
// 9, as target kinds (locks to open). 16 and 20 are target kinds only: the
// blue monsters under the ground and the ice on the cells.

enum class ItemKind : int {
    None = 0,
    FirstFruit = 1, // fruits 1 to 6, one per colour
    LastFruit = 6,
    FirstLockedFruit = 7, // level-file codes of fruits under a lock (12 is fruit 6)
    LastLockedTarget = 9, // the last locked-fruit code a chain or a target may name
    LastLockedFruit = 12,
    LastScoring = 14, // items up to here score when they burst
    RedMonster = 15,
    BlueMonster = 16, // target kind
    Ice = 20,         // target kind
    // Obstacles are below 0. Drop blocks: -1 one layer, -2 two, -3 three,
    // -4 one that no hit breaks.
    DropBlock1 = -1,
    DropBlock2 = -2,
    DropBlock3 = -3,
    FixedDropBlock = -4,
    // Stone blocks: -5 one layer, -6 two, -7 three, -8 unbreakable.
    StoneBlock1 = -5,
    StoneBlock2 = -6,
    StoneBlock3 = -7,
    FixedStoneBlock = -8,
    SleepingCube = -9, // a spreading cube that neither spreads nor breaks
    SpreadingCube = -10,
};

constexpr int kindCode(ItemKind kind) {
    return static_cast<int>(kind);
}

// One of the six fruits (a locked fruit in a cell record included).
constexpr bool isFruit(int kind) {
    return kind >= kindCode(ItemKind::FirstFruit) && kind <= kindCode(ItemKind::LastFruit);
}
// A level-file fruit code: a fruit, or a fruit under a lock (7 to 12).
constexpr bool isFruitCode(int code) {
    return code >= kindCode(ItemKind::FirstFruit) && code <= kindCode(ItemKind::LastLockedFruit);
}
constexpr bool isLockedFruitCode(int code) {
    return code >= kindCode(ItemKind::FirstLockedFruit) &&
           code <= kindCode(ItemKind::LastLockedFruit);
}
// The fruit a level-file fruit code shows (the fruit under a lock); a fruit
// stays itself.
constexpr int fruitOfCode(int code) {
    return code == kindCode(ItemKind::LastLockedFruit)    ? kindCode(ItemKind::LastFruit)
           : code >= kindCode(ItemKind::FirstLockedFruit) ? code % 6
                                                          : code;
}
// A kind a chain may be drawn through (and a fruit target counts): fruits
// and locked fruits, never monsters or obstacles.
constexpr bool isChainKind(int kind) {
    return kind >= kindCode(ItemKind::FirstFruit) && kind <= kindCode(ItemKind::LastLockedTarget);
}
// An item that scores when it bursts (fruits, bee fruits, bombs).
constexpr bool scoresOnBurst(int kind) {
    return kind >= kindCode(ItemKind::FirstFruit) && kind <= kindCode(ItemKind::LastScoring);
}
constexpr bool isObstacle(int kind) {
    return kind < 0;
}
constexpr bool isDropBlock(int kind) {
    return kind >= kindCode(ItemKind::FixedDropBlock) && kind <= kindCode(ItemKind::DropBlock1);
}
// A drop block or a stone block that hits break (one to three layers).
constexpr bool isBreakableDropBlock(int kind) {
    return kind >= kindCode(ItemKind::DropBlock3) && kind <= kindCode(ItemKind::DropBlock1);
}
constexpr bool isBreakableStoneBlock(int kind) {
    return kind >= kindCode(ItemKind::StoneBlock3) && kind <= kindCode(ItemKind::StoneBlock1);
}
// Stones and spreading cubes: obstacles that never fall (drop blocks do).
constexpr bool holdsItsCell(int kind) {
    return kind < kindCode(ItemKind::FixedDropBlock);
}
constexpr bool isSpreadingCube(int kind) {
    return kind == kindCode(ItemKind::SpreadingCube);
}
// A spreading cube, asleep or not (the spreading-cube target counts both).
constexpr bool isAnyCube(int kind) {
    return kind == kindCode(ItemKind::SpreadingCube) || kind == kindCode(ItemKind::SleepingCube);
}
// An obstacle that no hit breaks.
constexpr bool isUnbreakable(int kind) {
    return kind == kindCode(ItemKind::FixedDropBlock) ||
           kind == kindCode(ItemKind::FixedStoneBlock) ||
           kind == kindCode(ItemKind::SleepingCube) || kind < kindCode(ItemKind::SpreadingCube);
}
// A block with more than one layer left: a hit takes off the outer one.
constexpr bool hasInnerLayer(int kind) {
    return kind == kindCode(ItemKind::StoneBlock3) || kind == kindCode(ItemKind::StoneBlock2) ||
           kind == kindCode(ItemKind::DropBlock3) || kind == kindCode(ItemKind::DropBlock2);
}
constexpr bool isRedMonster(int kind) {
    return kind == kindCode(ItemKind::RedMonster);
}
constexpr bool isBlueMonster(int kind) {
    return kind == kindCode(ItemKind::BlueMonster);
}
// A monster (red or blue): only a booster's blade takes them.
constexpr bool isMonster(int kind) {
    return kind >= kindCode(ItemKind::RedMonster);
}
constexpr bool isIce(int kind) {
    return kind == kindCode(ItemKind::Ice);
}

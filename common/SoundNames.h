#pragma once
// The sound effects several screens play, named once so that a button, a
// sliding panel or a reward sounds the same everywhere. A screen's own
// sounds stay with the screen.

namespace sounds {

inline constexpr const char* kButton = "Music/buttonSub.mp3";   // any button tapped
inline constexpr const char* kSlide = "Music/BoardSlide.mp3";   // a panel or dialog sliding in
inline constexpr const char* kReward = "Music/GetReward.mp3";   // a reward starts its flight
inline constexpr const char* kArrival = "Music/TargetShow.mp3"; // it lands in its place

} // namespace sounds

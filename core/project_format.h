#pragma once

#include <QtGlobal>

// The ".hyk" file's fixed measures and lines, which its reader, its writer
// and the items between them share.
namespace hydrolark {

inline constexpr int kMaxFileItems = 600;
// A file larger than this is refused unread: 600 items of any sane length
// fit many times over, and a bound keeps a wrong or hostile file from
// taking the memory of the program.
inline constexpr qint64 kMaxFileBytes = qint64{1} << 20;
// Line 1 of every file this program writes; not read back.
inline constexpr char kPublisherText[] = "Hydrolark Developers";
// Line 2.
inline constexpr char kApplicationTitle[] = "Hydrolark";

// The digits a project may hold; a file's digits outside this range are
// taken as the nearest of them (0 would show 32.008 as "0", 32767 no
// result at all).
inline constexpr int kMinDigits = 1;
inline constexpr int kMaxDigits = 5;

}  // namespace hydrolark

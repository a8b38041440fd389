/*
 * Holds the version numbers that the splash window and --version show.
 */
#pragma once

namespace app {

inline constexpr char ApplicationTitle[] = "Ostrel Edit";
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;
inline constexpr int VersionRevision = 0;

} // namespace app

// The enumerations the game's parts share: the runner's state, the camera's poses, the
// one-shot sounds and the (unused) cube kind.
#pragma once

#include <cstdint>  // 32-bit values

// With the numbers written out, reordering or inserting names changes no existing value.
enum class CharacterMoveType : int32_t { Stay = 0, Move = 1, Fail = 2, Win = 3 };

enum class CameraTrans : int32_t { Normal = 0, SpeedUp = 1 };

// GameManager::GameWin plays Success right after stopping the song.
enum class MusicType : int32_t { Get = 0, SpeedUp = 1, Land = 2, GetDiamond = 3, Success = 4 };

enum class CubeType : int32_t { Normal = 0 };

// The memo window: the player's mailbox on the lobby server. Received memos
// with sender, date and read mark, the selected memo's text, the friend or
// guild names to write to, and the memo being written; memos are read,
// deleted and sent, and a friend can be removed. Opened over the lobby, to
// which it hands every reply it does not use.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

inline constexpr int kMemoShown = 10201;
inline constexpr int kMemoFriendsTab = 10202;
inline constexpr int kMemoGuildTab = 10203;
inline constexpr int kMemoList = 10204;
inline constexpr int kMemoText = 10206;
inline constexpr int kMemoNames = 10207;
inline constexpr int kMemoWrite = 10209;
inline constexpr int kMemoDelete = 10210;
inline constexpr int kMemoRemoveFriend = 10211;
inline constexpr int kMemoSend = 10212;
inline constexpr int kMemoClose = 10213;
inline constexpr uint32_t kMemoLayout = 370;

// Which names the name list shows: 0 friends, 1 guild members. The lobby
// sets it before it opens the window.
extern int32_t gMemoListMode;

bool MemoWindowCreate(plat::HWND parent, uintptr_t instance);
plat::LRESULT MemoWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
void MemoListFill();
void MemoNameListFill(int32_t mode);
plat::HWND MemoWindow();

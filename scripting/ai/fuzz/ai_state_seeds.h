// The script the state fuzzer's players run.
#pragma once

inline constexpr char kAiFuzzScript[] =
    "SET_UNIT_MAKE 1 4\r\nADD_ATTACK_WINABLE 10 200\r\nGO_RANDOM A 0 2\r\nSET_HUNT 5\r\n:A\r\n"
    "GO_IF_OVER_MY_ATTACK_UNIT B 1\r\nSET_ATTACK_COUNTER 3\r\n:B\r\nEND\r\n";

// The texts the editor's file operations list (printf formats, filled with
// Printf), and the names they show. Lines are UTF-8 for the windows that
// show them; file names, which the system holds as CP949, are converted on
// the way in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/common/text_format.h"

using MessageList = std::vector<std::string>;

// A CP949 name as UTF-8 for a message line.
std::string RosterName(std::string_view cp949);

namespace roster_text {
inline constexpr char kCreateRecordError[] = "%s 파일 만들기 에러(RMD)";
inline constexpr char kCreateBundleError[] = "%s 파일 만들기 에러(번들)";
inline constexpr char kPaletteReadError[] = "%s 파일 읽기 에러(파렛트).";
inline constexpr char kSpriteReadError[] = "%s 파일 읽기 에러(스프라이트).";
inline constexpr char kSoundReadError[] = "%s 파일 읽기 에러(사운드)";
inline constexpr char kPaletteFormatError[] = "%s 파일 형식 에러(파렛트).";
inline constexpr char kSpriteFormatError[] = "%s 파일 형식 에러(스프라이트).";
inline constexpr char kSoundFormatError[] = "%s 파일 형식 에러(사운드)";
inline constexpr char kNoPalette[] = "파렛트 파일이 없음. 프레임이 있는 번들은 파렛트가 필요함.";
inline constexpr char kRecordFieldError[] = "레코드 값 에러(%s).";
inline constexpr char kSaved[] = "(^.^) 저장 완료 (%s)";
inline constexpr char kOpenFailed[] = "해당 화일 열기 실패(%s).";
inline constexpr char kVersionMismatch[] = "버젼이 맞지 않음. 화일버젼=%d, 프로그램 버젼=%d";
inline constexpr char kSizeMismatch[] = "화일 크기가 맞지 않음. 화일크기=%lld, 프로그램 크기=%d";
inline constexpr char kLoaded[] = "로드 완료";
inline constexpr char kBadName[] = "이름 에러(%s): 빈 이름, 경로 문자, \"..\" 또는 예약된 이름은 쓸 수 없음.";
inline constexpr char kNoFolder[] = "데이터 폴더가 없음.";
inline constexpr char kPathTooLong[] = "경로가 너무 김(%s).";
inline constexpr char kWrongVersion[] = "버전이 틀립니다.";
inline constexpr char kItemTableTooBig[] = "아이템 데이타가 너무 큽니다(항목수 조절필요).";
inline constexpr char kUpgradeTableTooBig[] = "업그레이드 데이타가 너무 큽니다(항목수 조절필요).";
inline constexpr char kSaveFailed[] = "저장 실패(%s).";
inline constexpr char kTooManyForGame[] = "항목이 %d개라 게임이 읽을 수 없음(최대 %d개). 저장하지 않음.";
// Unit asset catalogue.
inline constexpr char kNoPaletteFile[] = "팔렛트파일이 없습니다.";
inline constexpr char kPaletteLoadFailed[] = "팔렛트파일 불러오기 실패. (-_-;)";
inline constexpr char kNoSpriteFile[] = "스프라이트파일이 없습니다.";
inline constexpr char kSpriteLoadFailed[] = "스프라이트 파일 불러오기 실패.";
inline constexpr char kNoSoundFile[] = "소리파일이 없습니다.";
inline constexpr char kFolderCatalogued[] = "성공적으로 데이타 폴더가 지정되었습니다. (^.^)";
inline constexpr char kTooManySteps[] = "%s 동작의 0번 방향 프레임이 %d개: 애니메이션 순서는 64단계까지만 채움.";
// Unit form: values the record has no room for.
inline constexpr char kListTooLong[] = "%s: 항목은 %d개까지 (입력 %d개). 저장하지 않음.";
inline constexpr char kValueOutOfRange[] = "%s: 값 %d는 %d-%d 범위 밖. 저장하지 않음.";
inline constexpr char kNameTooLong[] = "%s: %d바이트까지 (입력 %d바이트). 저장하지 않음.";
inline constexpr char kNotANumber[] = "%s: 숫자가 아님 (\"%s\"). 저장하지 않음.";
// Load-all dialog.
inline constexpr char kLoadAllRead[] = "           %s%s";
inline constexpr char kLoadAllErrorWhy[] = "Error - %s%s (%s)";
inline constexpr char kLoadAllRule[] = "------------------------------------------------------------------";
inline constexpr char kLoadAllDone[] = "Done, %d Error(s)";
// Category file.
inline constexpr char kLeftMenuReadError[] = "Left menu information read error( \"%s\" )";
inline constexpr char kLeftMenuKeywordError[] = "Left menu information read error ( \"%s\", \"%s\" )";
inline constexpr char kLeftMenuNoMemory[] = "Not enough memory to read left menu items";
}  // namespace roster_text

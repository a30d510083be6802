// Items of the editor's two text tables, as the scenario windows show them
// and as they format them. Without an application (or past the table's end)
// an item is empty.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// CP949 bytes of item `number` of text table 9 or 10.
std::string EditorText9(uint32_t number);
std::string EditorText10(uint32_t number);
QString Text9(uint32_t number);
QString Text10(uint32_t number);

// A text field of a record: its bytes up to the first NUL or the field's end.
std::string_view FieldView(const char* field, size_t size);
QString FieldText(const char* field, size_t size);

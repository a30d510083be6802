// The Save and Load buttons of the table tools' dialogs: ask for the file,
// hand its CP949 name to the editor's save or load, and show what it says.
// A cancelled file dialog does nothing and says nothing.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string_view>

#include "tools/common/table_file_messages.h"

class QWidget;

enum class TableFileCommand { kSave, kLoad };

// The editor's save or load of the file `name` (CP949) below `base`.
using TableFileAct = std::function<TableFileOutcome(const std::filesystem::path& base, std::string_view name)>;

// True when the file was written or the table read. `act` takes the name
// and the folder relative names are found in.
bool RunTableFileCommand(QWidget* dialog, TableFileCommand command, const QString& filter, const QString& suffix,
                         const TableFileAct& act);

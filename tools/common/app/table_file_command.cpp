/*
 * Asks for a file through the prompt handler, turns the chosen name into CP949 and runs `act` on
 * it in the current folder. A name without a CP949 form never reaches `act`, but its refusal is
 * shown the same way.
 */
#include "tools/common/app/table_file_command.h"

#include <filesystem>
#include <optional>
#include <string>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"

bool RunTableFileCommand(QWidget* dialog, TableFileCommand command, const QString& filter, const QString& suffix,
                         const TableFileAct& act) {
  const bool save = command == TableFileCommand::kSave;
  plat::appkit::PromptHandler& prompts = plat::appkit::Prompts();
  const QString file = save ? prompts.SaveFileName(dialog, filter, suffix) : prompts.OpenFileName(dialog, filter, suffix);
  if (file.isEmpty()) return false;
  const std::optional<std::string> name = plat::appkit::NameToCp949(file);
  const TableFileOutcome outcome =
      name ? act(std::filesystem::current_path(), *name)
           : UnnamableTableFile(save ? kFileSaveErrorText : kFileOpenErrorText, plat::appkit::ToCp949(file));
  // The text decides whether a box appears, not `done`, since a successful load may also have
  // something to say.
  if (!outcome.message.empty()) {
    prompts.Message(dialog, plat::appkit::FromCp949(outcome.message), {QString(), outcome.error});
  }
  return outcome.done;
}

// qvz, the archive packer. "qvz list.qvl" runs a pack list and ends; "qvz
// FILE.qvc" (or a bundle) lists it; with no file it opens its window. Without
// a display the command-line forms run on the terminal alone; with one, as
// in the packer's window (a list runs there and the program ends, unless the
// list says /noclose).
#include <QApplication>

#include "platform/appkit/file_type_registration.h"
#include "platform/cli/command_line.h"
#include "tools/qvz/app/qvz_app.h"
#include "tools/qvz/core/pack_command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kQvzUsage);
  if (arguments.size() == 1 && arguments[0] == plat::appkit::kRegisterFileTypeOption) {
    return plat::appkit::RegisterFileTypeCommand({"qvz", "Qvz", "application/x-qvz-archive", "Qvz.Document", ".qvz"});
  }
  if (arguments.size() > 1) return plat::cli::WrongCommandLine("qvz", "one file at most", kQvzUsage);
  const bool display = plat::cli::DisplayAvailable();
  if (!arguments.empty()) {
    const std::string& file = arguments[0];
    if (file.starts_with("-")) return plat::cli::WrongCommandLine("qvz", "unknown option " + file, kQvzUsage);
    const std::string extension = PathExtension(file);
    if (extension != ".qvl" && extension != ".qvc" && extension != ".qvz" && extension != ".qvs") {
      return plat::cli::WrongCommandLine("qvz", file + ": not a pack list, archive or bundle", kQvzUsage);
    }
    if (!display) return extension == ".qvl" ? RunPackListCommand(file) : ListCommand(file);
  } else if (!display) {
    return plat::cli::WrongCommandLine("qvz", "no display for the window; name a pack list or an archive",
                                       kQvzUsage);
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qvz"));
  QApplication::setOrganizationName(QStringLiteral("qvz"));
  CQvzApp qvz;
  QStringList qtArguments = QApplication::arguments();
  qtArguments.removeFirst();
  if (!qvz.InitInstance(qtArguments)) return 1;
  return QApplication::exec();
}

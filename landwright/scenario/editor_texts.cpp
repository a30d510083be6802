/*
 * Fetches numbered items from the application's two text tables and converts CP949 bytes, from
 * those tables or from fixed-size record fields, to QString.
 */
#include "landwright/scenario/editor_texts.h"

#include "landwright/editor/app/landwright_app.h"
#include "platform/appkit/qt_text.h"

#include <cstring>

namespace {

std::string Item(const TextList& (CLandwrightApp::*table)() const, uint32_t number) {
  const CLandwrightApp* app = AfxGetLandwrightApp();
  if (!app) return {};
  const char* item = (app->*table)().GetItem(number);
  // A std::string may not be built from a null pointer, so a missing item becomes an empty text.
  return item ? std::string(item) : std::string();
}

}  // namespace

std::string EditorText9(uint32_t number) { return Item(&CLandwrightApp::TextTable9, number); }
std::string EditorText10(uint32_t number) { return Item(&CLandwrightApp::TextTable10, number); }
QString Text9(uint32_t number) { return plat::appkit::FromCp949(EditorText9(number)); }
QString Text10(uint32_t number) { return plat::appkit::FromCp949(EditorText10(number)); }

// The view borrows the field's memory and must not outlive it.
std::string_view FieldView(const char* field, size_t size) { return {field, strnlen(field, size)}; }
QString FieldText(const char* field, size_t size) { return plat::appkit::FromCp949(FieldView(field, size)); }

// The unit form: shows one unit or building type's record in controls built
// from the core's field table (each reachable by its control id), stores them
// back, saves and loads the type's files, catalogues its data folder and
// previews its animation. Edits not yet saved are remembered per type, so
// leaving a type, loading over it or ending the program asks first.
#pragma once

#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "tools/rostermill/core/unit_asset_scan.h"
#include "tools/rostermill/core/unit_form_fields.h"
#include "tools/rostermill/core/unit_preview.h"

class QComboBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QHBoxLayout;
class QSpinBox;
class PreviewWidget;

// The answer to "save the edits first?".
enum class SaveAnswer { kSave, kDiscard, kCancel };

class CCharacterView : public QScrollArea, public UnitForm {
 public:
  explicit CCharacterView(QWidget* parent = nullptr);
  ~CCharacterView() override;

  // Makes `type` current and shows its record.
  void LoadFields(int32_t type);
  // Reads the controls into the type's record; false, with the refused
  // field focused and its line in the message list, when a value is refused.
  bool StoreFields(int32_t type);
  // The load-all dialog; then the current type's record is shown again.
  void LoadAllUnits();
  // Writes nothing: every type is saved by its own Save.
  void SaveAllUnits() {}
  // Saves the current type's files (the form's Save button and File > Save).
  void SaveCurrent();
  // Chooses a unit from the tree: asks about unsaved edits of the type being
  // left or reloaded, then shows the type and loads its record file. False
  // when the user cancelled.
  bool ChooseUnit(int32_t type);
  // Asks about every type with unsaved edits; false when the user cancelled.
  bool ConfirmClose();
  // Ctrl with an arrow, Page Up or Page Down: the preview's stride and step
  // keys (commands 32779-32784).
  void UnitCommand(int id);

  // UnitForm, for the record files.
  int32_t CurrentType() const override { return type_; }
  void StoreFields(UnitTypeRecord& record) override;
  void ShowRecord(const UnitTypeRecord& record) override;

  QWidget* Control(int id) const;
  QStringList Messages() const;
  bool Modified(int32_t type) const { return modified_.count(type) != 0; }
  PreviewState& Preview() { return preview_; }
  const UnitAssetCatalogue& Catalogue() const { return catalogue_; }
  PreviewWidget* PreviewControl() const { return previewWidget_; }

  // How the form asks about unsaved edits (a message box by default).
  static std::function<SaveAnswer(QWidget*, const QString&)>& AskSave();
  // How a sound of the preview plays (the platform's file player by default).
  static std::function<void(const std::string&)>& PlaySound();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class PreviewWidget;
  void BuildForm();
  // Names the control "id<N>" and keeps it under its id.
  QWidget* Keep(int id, QWidget* w);
  // The fields placed by their captions (columns, pairs, the grid size, the
  // completion checks, the edits with spins).
  QGridLayout* PlacedFields(QWidget* form);
  QHBoxLayout* gridSizeRow_ = nullptr;
  FormValues Values() const;
  void ShowValues(const FormValues& values);
  void ShowLists();
  void SwitchActionList(int32_t kind);
  void RefreshAction();
  void RefreshSound();
  void ChooseSoundSlot(int slot);
  void StoreSoundEdit();
  void StoreAnimationOrderEdit();
  void Scan(const std::string& folder);
  void SetMessages(const MessageList& lines);
  void AddMessage(const std::string& line);
  void MarkModified();
  SaveAnswer AskAbout(int32_t type);
  UnitEditor Editor();
  UnitTypeRecord& Record();
  void Redraw();
  void Tick();
  // The fire or explosion animation's toggle button: shows or hides it.
  void ToggleBlastAnimation(bool& shown, int32_t& frame, QTimer& timer, int button, const char* hide, const char* show);

  int32_t type_ = -1;
  bool showing_ = false;  // controls are being filled: no edit is the user's
  std::set<int32_t> modified_;
  std::map<int, QWidget*> controls_;
  QComboBox* actions_ = nullptr;
  int32_t actionListKind_ = -1;
  int soundSlot_ = 0;
  QListWidget* messages_ = nullptr;
  PreviewWidget* previewWidget_ = nullptr;
  UnitAssetCatalogue catalogue_;
  PreviewMarkers markers_;
  PreviewState preview_;
  MessageList lines_;
  QTimer animation_, fire_, explosion_;
};

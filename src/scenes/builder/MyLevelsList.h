#pragma once
// The tiles of "My levels" of one mode, built again whenever a level is
// renamed or deleted, and the prompt a tile's RENAME and DELETE open: a name
// for the level, typed (kept in the store, never a path), or a yes before
// the level goes with its best time, medal and ghost. While the prompt is up
// it has the keyboard: typing goes to the name, Enter is OK, Escape closes.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

class Menus_Script_Handler;

namespace scenes {

class MyLevelsList : public engine::Component {
public:
  // Scene settings.
  int mode = 0;
  engine::Ref<Menus_Script_Handler> menu;
  engine::Ref<engine::GameObject> tilesParent;  ///< under the prompt
  engine::Ref<engine::GameObject> prompt;  ///< the rename / delete prompt, hidden
  engine::Ref<engine::Text> promptTitle;
  engine::Ref<engine::Text> promptName;     ///< the name being typed
  engine::Ref<engine::Text> promptMessage;

  /// The tiles as the player's folder holds them now.
  void relist();
  void openRename(int slot);
  void openDelete(int slot);
  /// OK: renames or deletes; a name with nothing in it is asked for again.
  void confirm();
  void closePrompt();
  const std::string& typedName() const { return name_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

private:
  void showName();
  void appendTyped(const std::string& typed);

  enum class Asking { None, Rename, Delete };
  Asking asking_ = Asking::None;
  int slot_ = -1;
  std::string name_;
  engine::Ref<engine::GameObject> tiles_;
};

}  // namespace scenes

#pragma once
// The drive selector: the machine's mounted file systems that a user would
// pick (the root, home, removable and network mounts), linked to a folder
// list. Choosing one moves the list to the folder last opened on it in this
// run, or else to its mount point.
#include "platform/Mounts.h"

#include <QComboBox>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kmfm::ui {

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    using TMountSource = std::function<std::vector<platform::TMount>()>;

    explicit TDriveComboBox(QWidget* parent);

    // Links the selector to list: it follows the list's folder, and a choice
    // moves the list.
    void SetDirList(TDirectoryListBox* list);

    // The mount point of the entry shown.
    std::string Drive() const;

    // Reads the mounts again (also done each time the selector drops down,
    // so a medium plugged in meanwhile appears).
    void ReloadMounts();

    // Tests give their own mounts (folders in a temporary tree).
    void SetMountSourceForTesting(TMountSource source);

    // What choosing entry index does; raises what the list raises.
    void ChooseDrive(int index);

protected:
    void showPopup() override;

private:
    void FollowList();

    TMountSource source_{};
    std::vector<platform::TMount> mounts_{};
    std::map<std::string, std::string> lastFolder_{};
    TDirectoryListBox* dirList_{};
};

} // namespace kmfm::ui

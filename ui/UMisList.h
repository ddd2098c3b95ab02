#pragma once
// The main window: the catalogue grid, the details panel, the briefing and the
// five buttons. Owns the reader object, MissionPath and ExeDir.
#include "mission/TMission.h"
#include "ui/TForm.h"

#include <string>

namespace kmfm::ui {

class TfrmMisList : public TForm {
    Q_OBJECT
public:
    // Runs the creation sequence (FormCreate); its errors are shown in the
    // error box and the window still opens.
    explicit TfrmMisList(QWidget* parent = nullptr);
    ~TfrmMisList() override;

    // The refresh: scan MissionPath, fill the grid or show the not-found
    // state. Raises what the scan or a picture load raises; unreadable files
    // found by the scan are shown in one error box after the list is filled.
    void sgrdMisList_SetInfo();
    void SetLabels(int i);
    void SetBriefingTxt(int i);

    std::string MissionPath;
    std::string ExeDir;
    int SelIndex{0};

private:
    void FormCreate();
};

} // namespace kmfm::ui

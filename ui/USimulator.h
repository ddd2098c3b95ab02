// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The Simulator window: every simulator installation found on this machine
// (the launcher, the prefix's place, the program it registers), those that
// came with the files listed apart and marked. Choosing one writes it to
// simulator.ini at once, and Start uses it from then on. With nothing found
// it says where it looked and how to register the simulator.
#include "platform/Simulators.h"
#include "widgets/TForm.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kmfm::ui {

inline constexpr const char* SimulatorWindowCaption = "Simulator";

class TfrmSimulator : public TForm {
    Q_OBJECT
public:
    explicit TfrmSimulator(QWidget* parent = nullptr);

    // Looks again, with missionFolder as the list's folder, and shows what
    // was found and which is chosen.
    void Reload(const std::string& missionFolder);

    // The player's own installations, and those that came with the files.
    QTableWidget* tblSimulators{};
    QTableWidget* tblCameWithFiles{};
    QLabel* lblCameWithFiles{};
    QLabel* lblNothingFound{};
    QLabel* lblChosen{};
    QPushButton* btnUse{};
    QPushButton* btnNoChoice{};
    QPushButton* btnClose{};

signals:
    // The choice was written: the installation's Id, empty for none.
    void Chosen(const QString& id);

private:
    void Choose(const std::string& id);
    void ShowChosen();
    const platform::TInstallation* Selected() const;

    std::vector<platform::TInstallation> found_;
    std::string chosen_;
};

} // namespace kmfm::ui

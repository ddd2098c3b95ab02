#pragma once
// What the five category dialogs share: a heading and a column of check boxes
// on a panel, an OK button that stores every box in its value flag and closes,
// and a close (however it happens) that hands input back to the Filter Setting
// dialog. Each box keeps its state while the dialog is hidden; nothing is read
// back from the flags when it is shown again.
#include "catalogue/Filter.h"
#include "ui/Controls.h"
#include "ui/ErrorBox.h"
#include "ui/Forms.h"
#include "ui/TForm.h"
#include "ui/UFilterSelection.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <span>
#include <vector>

namespace kmfm::ui {

// One check box of a category and the value flag it stands for.
struct TCategoryBox {
    const char* name;
    const char* caption;
    bool TFilterSettings::*flag;
};

// Where a dialog puts its controls, in client pixels (boxes and heading are
// placed inside the panel).
struct TCategoryLayout {
    const char* panelName;
    QRect panel;
    bool panelBorder;
    const char* headingName;
    const char* heading;
    QRect headingAt;
    int boxLeft;
    int boxWidth;
    int boxHeight;
    int firstTop;
    int step;
    QPoint okAt;
};

inline constexpr QSize CategoryOKSize{75, 25};

class TCategoryForm : public TForm {
public:
    using TForm::TForm;

    // Stores every check box in its value flag, then closes the dialog.
    void btnOKClick()
    {
        Guarded([this] {
            for (const auto& [box, flag] : boxes_)
                Filter.*flag = box->isChecked();
            close();
        });
    }

    QFrame* Panel{};
    QLabel* Heading{};
    QPushButton* btnOK{};

protected:
    // Builds the panel, heading, boxes (top to bottom, in the order given)
    // and OK. The tab order follows the boxes unless tabOrder names another
    // order of their indices; OK comes last either way.
    void Build(const TCategoryLayout& layout, std::span<const TCategoryBox> boxes, const QFont& headingFont,
               const QFont& okFont, std::span<const int> tabOrder = {})
    {
        Panel = new QFrame{this};
        Panel->setObjectName(QString::fromLatin1(layout.panelName));
        Panel->setGeometry(layout.panel);
        if (layout.panelBorder) {
            Panel->setFrameShape(QFrame::Panel);
            Panel->setFrameShadow(QFrame::Raised);
        } else {
            Panel->setFrameShape(QFrame::NoFrame);
        }

        Heading = NewLabel(Panel, layout.headingName, QString::fromLatin1(layout.heading), layout.headingAt);
        Heading->setFont(headingFont);

        int top = layout.firstTop;
        for (const TCategoryBox& entry : boxes) {
            QCheckBox* box = NewCheckBox(Panel, entry.name, QString::fromLatin1(entry.caption),
                                         QRect{layout.boxLeft, top, layout.boxWidth, layout.boxHeight});
            boxes_.push_back({box, entry.flag});
            top += layout.step;
        }

        btnOK = NewButton(this, "btnOK", QStringLiteral("OK"), QRect{layout.okAt, CategoryOKSize});
        btnOK->setFont(okFont);
        connect(btnOK, &QPushButton::clicked, this, &TCategoryForm::btnOKClick);

        std::vector<QWidget*> chain;
        if (tabOrder.empty()) {
            for (const auto& entry : boxes_)
                chain.push_back(entry.box);
        } else {
            for (int index : tabOrder)
                chain.push_back(boxes_.at(static_cast<std::size_t>(index)).box);
        }
        chain.push_back(btnOK);
        for (std::size_t i = 1; i < chain.size(); ++i)
            setTabOrder(chain[i - 1], chain[i]);
    }

    // However the dialog closes, the Filter Setting dialog takes input again.
    void FormClose() override
    {
        Guarded([] {
            if (frmFilterSelection)
                frmFilterSelection->setEnabled(true);
        });
    }

private:
    struct TBoundBox {
        QCheckBox* box;
        bool TFilterSettings::*flag;
    };
    std::vector<TBoundBox> boxes_{};
};

} // namespace kmfm::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What the five category dialogs share: a heading and a column of check boxes
// on a panel, and an OK button that stores every box in its value flag and
// closes (however the dialog closes, the Filter Setting dialog takes input
// again: see the wiring in ui/Forms.cpp). Each box keeps its state while the dialog is hidden; nothing is read
// back from the flags when it is shown again.
#include "catalogue/Catalogue.h"
#include "catalogue/FilterCaptions.h"
#include "widgets/Controls.h"
#include "widgets/ErrorBox.h"
#include "widgets/Placement.h"
#include "widgets/TForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <optional>
#include <span>
#include <vector>

namespace kmfm::ui {

// Where a dialog puts its controls, in client pixels (boxes and heading are
// placed inside the panel).
struct TCategoryLayout {
    const char* panelName;
    QRect panel;
    bool panelBorder;
    const char* headingName;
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
        for (const auto& [box, flag] : boxes_)
            Filter.*flag = box->isChecked();
        close();
    }

    QFrame* Panel{};
    QLabel* Heading{};
    QPushButton* btnOK{};

protected:
    // An ordinary resizable window of this outer size. The frame is known
    // only once the window is on screen (on X11 even later, when the window
    // manager has framed it), so the client area is fitted then, once for
    // the first frame; later resizes by the player or a maximise are kept.
    void SetOuterSize(int width, int height)
    {
        outerSize_ = QSize{width, height};
        TForm::SetOuterSize(width, height);
    }

    bool event(QEvent* e) override
    {
        const bool handled = TForm::event(e);
        if (outerSize_.isValid() && (e->type() == QEvent::Show || e->type() == QEvent::Move))
            FitOuterSize();
        return handled;
    }

    // Builds the caption, panel, heading, the category's boxes (top to bottom
    // in the category's order, named by boxNames) and OK. The tab order
    // follows the boxes unless tabOrder names another order of their indices;
    // OK comes last either way.
    void Build(const TFilterCategory& category, std::span<const char* const> boxNames, const TCategoryLayout& layout,
               const QFont& headingFont, const QFont& okFont, std::span<const int> tabOrder = {})
    {
        setWindowTitle(CaptionText(category.Name));

        Panel = new QFrame{this};
        Panel->setObjectName(QString::fromLatin1(layout.panelName));
        Panel->setGeometry(layout.panel);
        Panel->setAccessibleName(CaptionText(category.Name));
        if (layout.panelBorder) {
            Panel->setFrameShape(QFrame::Panel);
            Panel->setFrameShadow(QFrame::Raised);
        } else {
            Panel->setFrameShape(QFrame::NoFrame);
        }

        Heading = NewLabel(Panel, layout.headingName, CaptionText(category.Name) + QLatin1Char(':'), layout.headingAt);
        Heading->setFont(headingFont);

        int top = layout.firstTop;
        for (std::size_t i = 0; i < category.Flags.size(); ++i) {
            const TFilterFlag& flag = category.Flags[i];
            QCheckBox* box = NewCheckBox(Panel, boxNames[i], CaptionText(flag.Caption),
                                         QRect{layout.boxLeft, top, layout.boxWidth, layout.boxHeight});
            boxes_.push_back({box, flag.Flag});
            top += layout.step;
        }

        btnOK = NewButton(this, "btnOK", QStringLiteral("OK"), QRect{layout.okAt, CategoryOKSize});
        btnOK->setFont(okFont);
        ConnectGuarded(btnOK, &QPushButton::clicked, this, &TCategoryForm::btnOKClick);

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

private:
    void FitOuterSize()
    {
        // A maximised or minimised window keeps the frame the window manager
        // gives it; fit once it is back to normal.
        if (windowState() != Qt::WindowNoState)
            return;
        const QMargins frame = FrameMargins(this);
        // Once fitted to a real frame, the size is the player's and the
        // window manager's: a maximise may take the frame away (xfwm4 does),
        // and fitting then would shrink the maximised window to its old size.
        if (fittedFrame_ && (*fittedFrame_ == frame || !fittedFrame_->isNull()))
            return;
        fittedFrame_ = frame;
        resize(ClientSize(outerSize_, frame));
        // A resize asks for the client area where Qt last knew it. When that
        // was before the window manager's frame came, the frame would end up
        // off its place by the frame's width (icewm did so now and then):
        // the frame goes back to its place.
        Centre(frame);
    }

    QSize outerSize_{};
    std::optional<QMargins> fittedFrame_{};
    struct TBoundBox {
        QCheckBox* box;
        bool TFilterSettings::*flag;
    };
    std::vector<TBoundBox> boxes_{};
};

} // namespace kmfm::ui

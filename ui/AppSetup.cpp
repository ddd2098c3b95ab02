#include "ui/AppSetup.h"

#include "ui/Controls.h"

#include <QApplication>
#include <QStyleFactory>

namespace kmfm::ui {

void SetUpApplication(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(ArialFont(13, true));
}

} // namespace kmfm::ui

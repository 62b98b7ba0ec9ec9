#include "NibLoading.h"

#include <QWidget>

namespace NibLoading {

namespace {
const char *const AwokenProperty = "vantoryAwokeFromNib";
} // namespace

void awakeFromNib(QWidget *form)
{
    if (!form)
        return;
    QList<QWidget *> widgets{form};
    widgets += form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        auto *awakening = dynamic_cast<NibAwakening *>(widget);
        // Once per widget: a form that holds an already finished one walks it again.
        if (!awakening || widget->property(AwokenProperty).toBool())
            continue;
        widget->setProperty(AwokenProperty, true);
        awakening->awakeFromNib();
    }
}

} // namespace NibLoading

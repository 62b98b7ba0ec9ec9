#include "NibLoading.h"

#include <QWidget>

namespace NibLoading {

void awakeFromNib(QWidget *form)
{
    if (!form)
        return;
    QList<QWidget *> widgets{form};
    widgets += form->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        if (auto *awakening = dynamic_cast<NibAwakening *>(widget))
            awakening->awakeFromNib();
}

} // namespace NibLoading

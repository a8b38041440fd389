#pragma once

#include "base/result.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <vector>

namespace platform {

struct PrinterDescription
{
    QString name;
    QList<QPageSize> pageSizes;
    QPageSize defaultPageSize;
    bool isDefault = false;
};

// What the print-setup dialog confirms. An empty printer name: nothing chosen yet.
struct PrintSetup
{
    QString printerName;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The printers of the machine and the user's default printer. Behind an interface because making
// a printer the default writes to the user's printing configuration, which tests must not touch.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;

    virtual std::vector<PrinterDescription> printers() const = 0;
    // Makes the printer of setup, with its paper size and orientation, the user's default.
    virtual base::Result<void> makeDefault(const PrintSetup &setup) = 0;
};

} // namespace platform

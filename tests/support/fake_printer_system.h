#pragma once

#include "platform/printing/printer_system.h"

#include <vector>

namespace testsupport {

// Printers that exist only in the test; makeDefault records the set-up instead of writing the
// user's printing configuration.
class FakePrinterSystem : public platform::PrinterSystem
{
public:
    // "Office Laser" (A4 and Letter, A4 by default) and "Label Writer" (A5 only, the default).
    static std::vector<platform::PrinterDescription> twoPrinters();

    explicit FakePrinterSystem(std::vector<platform::PrinterDescription> printers = twoPrinters())
        : m_printers(std::move(printers))
    {}

    std::vector<platform::PrinterDescription> printers() const override { return m_printers; }
    base::Result<void> makeDefault(const platform::PrintSetup &setup) override;

    // Every set-up made the default, in order.
    const std::vector<platform::PrintSetup> &defaults() const { return m_defaults; }
    // The next makeDefault fails with this reason.
    void failNextWith(const QString &reason) { m_failure = reason; }

private:
    std::vector<platform::PrinterDescription> m_printers;
    std::vector<platform::PrintSetup> m_defaults;
    QString m_failure;
};

} // namespace testsupport

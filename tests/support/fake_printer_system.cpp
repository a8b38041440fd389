/*
 * Supplies sample printers and stands in for saving a default printer, either recording the set-up
 * or failing on request.
 */
#include "support/fake_printer_system.h"

namespace testsupport {

std::vector<platform::PrinterDescription> FakePrinterSystem::twoPrinters()
{
    const QPageSize a4(QPageSize::A4);
    const QPageSize a5(QPageSize::A5);
    return {
        {"Office Laser", {a4, QPageSize(QPageSize::Letter)}, a4, false},
        {"Label Writer", {a5}, a5, true},
    };
}

base::Result<void> FakePrinterSystem::makeDefault(const platform::PrintSetup &setup)
{
    // exchange empties the stored reason, so one call fails, its set-up is not recorded, and the
    // next succeeds.
    if (!m_failure.isEmpty())
        return base::Failure{std::exchange(m_failure, QString())};
    m_defaults.push_back(setup);
    return {};
}

} // namespace testsupport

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

bool FakePrinterSystem::makeDefault(const platform::PrintSetup &setup, QString *errorMessage)
{
    if (!m_failure.isEmpty()) {
        *errorMessage = std::exchange(m_failure, QString());
        return false;
    }
    m_defaults.push_back(setup);
    return true;
}

} // namespace testsupport

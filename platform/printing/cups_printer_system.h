#pragma once

#include "platform/printing/printer_system.h"

namespace platform {

// The printers Qt finds through CUPS; the default is the user's CUPS default destination (what
// `lpoptions -d` sets), written with the paper size and orientation as its options.
class CupsPrinterSystem : public PrinterSystem
{
public:
    std::vector<PrinterDescription> printers() const override;
    base::Result<void> makeDefault(const PrintSetup &setup) override;
};

} // namespace platform

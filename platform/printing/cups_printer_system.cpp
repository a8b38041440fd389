/*
 * Lists the printers through Qt but sets the default through the CUPS library itself. makeDefault
 * loads the user's whole destination list, marks one entry as the default, gives it the paper and
 * orientation options and writes the list back. The edits touch only the copy in memory until
 * save() succeeds, so an earlier return leaves the stored configuration alone.
 */
#include "platform/printing/cups_printer_system.h"

#include <QPrinterInfo>

#include <cups/cups.h>

namespace platform {

namespace {

// The destination list of CUPS, freed when it goes.
class Destinations
{
public:
    Destinations() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests); }
    ~Destinations() { cupsFreeDests(m_count, m_dests); }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;

    // The named destination, added to the list when CUPS did not report it.
    cups_dest_t *add(const QByteArray &name)
    {
        // cupsAddDest may move the array, so the entry is looked up only afterwards, and a pointer
        // taken before an add must not be used after it. A name already in the list is not added
        // twice.
        m_count = cupsAddDest(name.constData(), nullptr, m_count, &m_dests);
        return cupsGetDest(name.constData(), nullptr, m_count, m_dests);
    }
    void clearDefault()
    {
        for (int i = 0; i < m_count; ++i)
            m_dests[i].is_default = 0;
    }
    // The whole list is written, which is why it is loaded in full first. CUPS returns 0 for
    // success.
    bool save() { return cupsSetDests2(CUPS_HTTP_DEFAULT, m_count, m_dests) == 0; }

private:
    int m_count = 0;
    cups_dest_t *m_dests = nullptr;
};

void addOption(cups_dest_t *dest, const char *name, const QByteArray &value)
{
    // cupsAddOption replaces an option of the same name and may move the array, so both the count
    // and the pointer in dest are updated.
    dest->num_options = cupsAddOption(name, value.constData(), dest->num_options, &dest->options);
}

} // namespace

std::vector<PrinterDescription> CupsPrinterSystem::printers() const
{
    std::vector<PrinterDescription> printers;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        PrinterDescription printer{info.printerName(),
                                   info.supportedPageSizes(),
                                   info.defaultPageSize(),
                                   info.isDefault()};
        // A queue without a driver (a raw queue) names no paper sizes: offer the common ones.
        if (printer.pageSizes.isEmpty()) {
            for (QPageSize::PageSizeId id :
                 {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5})
                printer.pageSizes << QPageSize(id);
        }
        // Keeps the default one of the listed sizes, because the print-setup dialog looks it up in
        // that list. The fallback above ensures that first() has an element to return.
        if (!printer.pageSizes.contains(printer.defaultPageSize))
            printer.defaultPageSize = printer.pageSizes.first();
        printers.push_back(printer);
    }
    return printers;
}

base::Result<void> CupsPrinterSystem::makeDefault(const PrintSetup &setup)
{
    // The error text is that of the latest CUPS call, so this must run right after the call that
    // failed.
    const auto failed = [] {
        return base::Failure{QString::fromUtf8(cupsLastErrorString())};
    };
    Destinations destinations;
    cups_dest_t *dest = destinations.add(setup.printerName.toUtf8());
    if (!dest)
        return failed();
    // All marks are cleared before one is set, so that exactly one destination is the default.
    destinations.clearDefault();
    dest->is_default = 1;
    if (setup.pageSize.isValid())
        addOption(dest, "media", setup.pageSize.key().toUtf8());
    // IPP orientation-requested: 3 portrait, 4 landscape.
    addOption(
        dest, "orientation-requested", setup.orientation == QPageLayout::Landscape ? "4" : "3");
    if (!destinations.save())
        return failed();
    return {};
}

} // namespace platform

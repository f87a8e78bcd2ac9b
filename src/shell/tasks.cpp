/*
 * Lists the windows offered on the three task pages, each as a caption, the class name of the
 * window to open, a ModeTest and a flag. Passes decides whether a test holds in a given connection
 * mode. kTaskPages holds the pages in the order edit, reports, register, each with its count. The
 * class name is kept as text, so the compiler does not catch a misspelt name.
 */
#include "shell/tasks.h"

#include <iterator>

#include "common/appstate.h"

namespace {

// The database editing page: most entries need a database or a port (AnyDatabaseOrPort), while
// "Wydruk klawiatury" and "Historia sprzedaży" are always offered.
const Task kEditTasks[] = {
    {"Grupy towarowe", "TProgramowanieGrupTowarowych", ModeTest::AnyDatabaseOrPort, false},
    {"Opakowania zwrotne", "TProgramowanieOpakowan", ModeTest::AnyDatabaseOrPort, false},
    {"Towary", "TProgramowanieTowarow", ModeTest::AnyDatabaseOrPort, false},
    {"Kasjerzy", "TProgramowanieKasjerow", ModeTest::AnyDatabaseOrPort, false},
    {"Rabaty i narzuty", "TProgramowanieRabatow", ModeTest::AnyDatabaseOrPort, false},
    {"Formy płatności", "TProgramowanieFormPlatnosci", ModeTest::AnyDatabaseOrPort, false},
    {"Waluty obce", "TProgramowanieWalutObcych", ModeTest::AnyDatabaseOrPort, false},
    {"Stawki PTU", "TProgramowanieStawekPTU", ModeTest::AnyDatabaseOrPort, false},
    {"Klawisze szybkie", "TProgramowanieKlawiszySzybkich2", ModeTest::AnyDatabaseOrPort, true},
    {"Tablica HALO", "TProgramowanieTablicyHalo", ModeTest::AnyDatabaseOrPort, false},
    {"Zmiana waluty ewidencyjnej", "TProgramowanieWalutyEwidencyjnej", ModeTest::AnyDatabaseOrPort, true},
    {"Wydruk klawiatury", "TWydrukKlawiatury", ModeTest::Always, false},
    {"Eksport/import bazy do pliku CSV", "TEksportBazy", ModeTest::AnyDatabaseOrPort, true},
    {"Wydruk kodów kreskowych", "TDrukowanieKodowKreskowych", ModeTest::AnyDatabaseOrPort, true},
    {"Historia sprzedaży", "THistoriaSprzedazy", ModeTest::Always, false},
};

// Every report needs an open port, whether or not the register is online.
const Task kReportTasks[] = {
    {"Wykonywanie raportu okresowego", "TWykonywanieRaportuOkresowego", ModeTest::PortOpen, false},
    {"Wykonywanie raportu sprzedaży", "TWykonywanieRaportuSprzedazy", ModeTest::PortOpen, false},
    {"Wykonywanie raportu towarów nieaktywnych", "TWykonywanieRaportuTowarowNieaktywnych", ModeTest::PortOpen, false},
    {"Wykonywanie raportu bazy z PTU", "TWykonywanieRaportuBazyZPTU", ModeTest::PortOpen, false},
    {"Wykonywanie pełnego raportu bazy PLU", "TWykonywaniePelnegoRaportuBazyPLU", ModeTest::PortOpen, false},
    {"Wykonywanie raportu kasjera", "TWykonywanieRaportuKasjera", ModeTest::PortOpen, false},
    {"Wykonywanie raportu zmianowego sprzedaży", "TWykonywanieRaportuZmianowegoSprzedazy", ModeTest::PortOpen, false},
    {"Wykonywanie raportu rabatów", "TWykonywanieRaportuRabatow", ModeTest::PortOpen, false},
    {"Wykonywanie raportu opakowań", "TWykonywanieRaportuOpakowan", ModeTest::PortOpen, false},
    {"Wykonywanie raportu form płatności", "TWykonywanieRaportuFormPlatnosci", ModeTest::PortOpen, false},
    {"Wykonywanie raportu grup towarowych", "TWykonywanieRaportuGrupTowarowych", ModeTest::PortOpen, false},
    {"Wykonywanie raportu napisów stałych", "TWykonywanieRaportuNapisowStalych", ModeTest::PortOpen, false},
    {"Wykonywanie raportu stawek PTU", "TWykonywanieRaportuStawekPTU", ModeTest::PortOpen, false},
    {"Wykonywanie raportu informacyjnego kasy", "TWykonywanieRaportuStanuKasy", ModeTest::PortOpen, false},
    {"Wykonywanie raportu klawiszy szybkich", "TWykonywanieRaportuKlawiszySzybkich", ModeTest::PortOpen, false},
    {"Wykonywanie raportu obrotu grup towarowych", "TRaportObrotuGrup", ModeTest::PortOpen, false},
};

// The table windows and the copy to the register need ModeOnline; the others need only an open
// port, apart from three Always entries. TProgramowanieStawekPTU appears here with PortOpen and on
// the edit page with AnyDatabaseOrPort, so the same window is tested differently on each page.
const Task kRegisterTasks[] = {
    {"Programowanie bazy grup towarowych", "TSynchronizacjaBazyGrupTowarowych", ModeTest::Online, false},
    {"Programowanie bazy opakowań", "TSynchronizacjaBazyOpakowan", ModeTest::Online, false},
    {"Programowanie bazy towarowej", "TSynchronizacjaBazyTowarowej", ModeTest::Online, false},
    {"Programowanie bazy kasjerów", "TSynchronizacjaBazyKasjerow", ModeTest::Online, false},
    {"Programowanie bazy rabatów i narzutów", "TSynchronizacjaBazyRabatow", ModeTest::Online, false},
    {"Programowanie bazy form płatności", "TSynchronizacjaBazyFormPlatnosci", ModeTest::Online, false},
    {"Programowanie bazy walut", "TSynchronizacjaBazyWalut", ModeTest::Online, false},
    {"Programowanie stawek PTU", "TProgramowanieStawekPTU", ModeTest::PortOpen, false},
    {"Dane informacyjne kasy", "TDaneInformacyjne", ModeTest::PortOpen, false},
    {"Programowanie zegara", "TProgramowanieZegara", ModeTest::PortOpen, false},
    {"Programowanie nagłówka", "TProgramowanieNaglowka", ModeTest::PortOpen, false},
    {"Pobieranie nagłówka", "TPobieranieNaglowka", ModeTest::PortOpen, false},
    {"Programowanie stopki", "TProgramowanieStopki", ModeTest::PortOpen, false},
    {"Programowanie NIP (szkoleniowo)", "TProgramowanieNIP", ModeTest::PortOpen, false},
    {"Ściąganie sprzedaży", "TSciaganieSprzedazy", ModeTest::PortOpen, false},
    {"Dane konfiguracyjne kasy", "TDodatkoweUstawienia", ModeTest::PortOpen, false},
    {"Programowanie klawiszy funkcyjnych", "TProgramowanieKlawiszyFunkcyjnych", ModeTest::PortOpen, false},
    {"Programowanie klawiszy szybkich funkcji sprzedaży", "TKlawiszeSzybkieSprzedazy", ModeTest::PortOpen, false},
    {"Programowalne jednostki towarowe", "TJednostkiTowarowe", ModeTest::PortOpen, false},
    {"Obrót grup towarowych", "TObrotGrup", ModeTest::PortOpen, false},
    {"Programowanie bazy klawiszy szybkich", "TSynchronizacjaBazyKlawiszySzybkich", ModeTest::Online, false},
    {"Zrzut pamięci podręcznej", "TKopiaPamieciPodrecznej", ModeTest::PortOpen, false},
    {"Kopiowanie bazy danych do kasy", "TKopiaDoKasy", ModeTest::Online, false},
    {"Kopiowanie danych z kasy do komputera", "TKopiowanieKasy", ModeTest::PortOpen, true},
    {"Odczyt kopii elektronicznej", "TOdczytKopii", ModeTest::PortOpen, false},
    {"Wyszukiwanie podłączonych kas", "TWyszukiwanieKasyRS", ModeTest::Always, true},
    {"Dziennik transmisji", "TDziennikTransmisji", ModeTest::Always, false},
    {"Kasy", "TKasy", ModeTest::Always, true},
};

}  // namespace

// Index 0 is the edit page, 1 the reports and 2 the register page. The counts come from std::size,
// so an entry added to an array needs no other change here.
const TaskPage kTaskPages[3] = {{kEditTasks, int(std::size(kEditTasks))},
                        {kReportTasks, int(std::size(kReportTasks))},
                        {kRegisterTasks, int(std::size(kRegisterTasks))}};

// The tests nest: every mode that passes Online also passes PortOpen, every one that passes
// PortOpen also passes AnyDatabaseOrPort, and Always passes every mode. Example: in
// ModeRegisterOnly the reports pass, but "Programowanie bazy towarowej" (Online) does not.
bool Passes(ModeTest test, int mode) {
    switch (test) {
        case ModeTest::Always: return true;
        case ModeTest::AnyDatabaseOrPort: return mode != ModeNone;
        case ModeTest::PortOpen: return mode == ModeRegisterOnly || mode == ModeOnline;
        case ModeTest::Online: return mode == ModeOnline;
    }
    // Reached only for a value outside the enumerators; such a test never passes.
    return false;
}


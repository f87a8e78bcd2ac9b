/*
 * Turns the register's numeric error codes into texts for the user. RegisterErrorText looks a code
 * up in a fixed 120-entry table, RegisterErrorMessage puts the code in front of it, and
 * RefusalAdvice adds a remedy for a chosen set of codes. ShowRegisterError joins message and
 * advice into one prompt. SilenceAdvice covers the case where no answer came at all, naming the
 * link's port and address. Codes outside the table and codes without advice fall back to a fixed
 * text or to nothing, so every int is accepted.
 */
#include "link/registererrors.h"

#include "common/prompts.h"
#include "link/portpath.h"
#include "link/registerlink.h"

namespace {

// Indexed by the error code; codes without an entry have no text.
const char* const kRegisterErrorTable[120] = {
    /*   0 */ "Nierozpoznany kod rozkazu",
    /*   1 */ "Zła wartość sumy kontrolnej CRC8",
    /*   2 */ "Długość ramki nie zgadza się z wartością pola lenght",
    /*   3 */ "Zły początek/koniec ramki",
    /*   4 */ "Zły numer ramki",
    /*   5 */ "Nazwa towaru już występuje w bazie",
    /*   6 */ "Numer towaru poza zakresem (więcej niż 2000)",
    /*   7 */ "Zła wartość stawki podatkowej PTU (więcej niż 'G' lub ptu niezaprogramowane)",
    /*   8 */ "Zły format kody kreskowego (dozwolone 8 lub 13 cyfr)",
    /*   9 */ "Zły numer grupy towarowej (więcej niż 20 lub grupa niezaprogramowana)",
    /*  10 */ "Zły numer opakowania (więcej niż 20 lub opakowanie niezaprogramowane)",
    /*  11 */ "Zła wartość parametru „Cena stała” (dozwolone 0 lub 1)",
    /*  12 */ "Zła wartość parametru „Ilość całkowita” (dozwolone 0 lub 1)",
    /*  13 */ "Zła wartość parametru „Czy uźywany/a” (dozwolone 0 lub 1)",
    /*  14 */ "Zły numer rabatu/narzutu (więcej niż 20)",
    /*  15 */ "Zły rodzaj rabatu/narzutu (dozwolone 0 lub 1)",
    /*  16 */ "Zły typ ranatu/narzutu (dozwolone 0 lub 1)",
    /*  17 */ "Zła wartość rabatu/narzutu procentowego (więcej niż 9999)",
    /*  18 */ "Zły numer kasjera (więcej niż 20)",
    /*  19 */ "Nazwa kasjera już występuje w bazie",
    /*  20 */ "Zła wartość pola „Wykonywanie raportów niezerujących” (dozwolone 0 lub 1)",
    /*  21 */ "Zła wartość pola „Wykonywanie raportów zerujących” (dozwolone 0 lub 1)",
    /*  22 */ "Zła wartość pola „Udzielanie rabatów z ręki” (dozwolone 0 lub 1)",
    /*  23 */ "Zła wartość pola „Udzielanie rabatów z bazy” (dozwolone 0 lub 1)",
    /*  24 */ "Zła wartość pola „Anulowanie paragonu” (dozwolone 0 lub 1)",
    /*  25 */ "Zła wartość pola „Wykonywanie operacji storno” (dozwolone 0 lub 1)",
    /*  26 */ "Zła wartość pola „Wpłaty i wypłaty gotówkowe” (dozwolone 0 lub 1)",
    /*  27 */ "Zła wartość pola „Wykonywanie raportów niezerujących” (dozwolone 0 lub 1)",
    /*  28 */ "Zły numer formy płatności (więcej niż 10)",
    /*  29 */ "Nazwa formy płatności już występuje w bazie",
    /*  30 */ "Zła wartość pola „Typ formy płatności” (dozwolone 1 do 4)",
    /*  31 */ "Zły numer waluty (więcej niż 10)",
    /*  32 */ "Nazwa waluty już występuje w bazie",
    /*  33 */ "Za mała wartość kursu waluty (minimum 8 cyfrowa liczba)",
    /*  34 */ "Za krótki symbol waluty (musi być 3 znaki) lub symbol waluty już występuje w bazie",
    /*  35 */ "Zła wartość stawki podatku PTU (więcej niż 9999)",
    /*  36 */ "Zły numer opakowania (więcej niż 20)",
    /*  37 */ "Nazwa opakowanie już występuje w bazie",
    /*  38 */ "Wartość pola „Liczba linii w nagłówku” nie zgadza się danymi wpisanymi do tablicy linijek nagłówka",
    /*  39 */ "Zła wartość pola „Pogrubiona linia” (dozwolone 0 lub 1)",
    /*  40 */ "Nazwa grupy towarowej już występuje w bazie",
    /*  41 */ "Zła wartość pola „Raport bazy z PTU niezerujący” (dozwolone 0 do 2)",
    /*  42 */ "Zła wartość pola „Raport form płatności niezerujący” (dozwolone 0 do 2)",
    /*  43 */ "Zła wartość pola „Raport grup towarowych niezerujący” (dozwolone 0 do 2)",
    /*  44 */ "Zła wartość pola „Raport opakowań niezerujący” (dozwolone 0 do 2)",
    /*  45 */ "Zła wartość pola „Raport pełny bazu PLU niezerujący” (dozwolone 0 do 2)",
    /*  46 */ "Zła wartość pola „Raoprt sprzedaży niezerujący” (dozwolone 0 do 2)",
    /*  47 */ "Zła wartość pola „Raport zmianowy kasjerów niezerujący” (dozwolone 0 do 2)",
    /*  48 */ "Zła wartość pola „Raport rabatów niezerujący” (dozwolone 0 do 2)",
    /*  49 */ "Zła wartość pola „Raport PTU” (dozwolone 0 do 1)",
    /*  50 */ "Zła wartość pola „Raport kasy” (dozwolone 0 do 1)",
    /*  51 */ "Zła wartość pola „Raport klawiszy szybkich” (dozwolone 0 do 1)",
    /*  52 */ "Zła wartość pola „Raport sprzedaży zerujący” (dozwolone 0 do 2)",
    /*  53 */ "Zła wartość pola „Raport zmianowy kasjerów zerujący” (dozwolone 0 do 2)",
    /*  54 */ "Zła wartość pola „Raport opakowań zerujący” (dozwolone 0 do 2)",
    /*  55 */ "Zła wartość pola „Raport form płatności zerujący” (dozwolone 0 do 2)",
    /*  56 */ "Zła wartość pola „Raport grup towarowych zerujący” (dozwolone 0 do 2)",
    /*  57 */ "Zła wartość pola „Raport rabatów zerujący” (dozwolone 0 do 2)",
    /*  58 */ "Zła wartość pola „Raport dobowy” (dozwolone 0 do 1)",
    /*  59 */ "Zła wartość pola Rok w dacie",
    /*  60 */ "Zła wartość pola Miesiąc w dacie (więcej niż 12)",
    /*  61 */ "Zła wartość pola Dzień w dacie (więcej niż 28,30 oraz 31 zależnie od pola miesiąc)",
    /*  62 */ "Zła wartość pola Godzina w dacie (więcej niż 23)",
    /*  63 */ "Zła wartość pola Minuta w dacie (więcej niż 59)",
    /*  64 */ "Zła wartość pola Sekunda w dacie (więcej niż 59)",
    /*  65 */ "Zły numer klawisza (więcej niż 10)",
    /*  66 */ "Towar pod podanym numerem nie istnieje",
    /*  67 */ "Towar może być sprzedawany tylko w ilości całkowitej",
    /*  68 */ "Zła wartość pola „Kończenie paragonu” (dozwolone 0 lub 1)",
    /*  69 */ "Zła wartość pola „Rodzaj raportu okresowego” (dozwolone 0 do 3)",
    /*  70 */ "Zła wartość pola „Zakres raportu” (dozwolone 0 lub 1)",
    /*  71 */ "Zła wartość pola „Numer raportu początkowego”/”Numer raportu końcowego”",
    /*  72 */ "Zła wartość pola „Rodzaj raportu” (dozwolone 1 do 3)",
    /*  73 */ "Zła wartość pola „Raport zerujący/niezerujący” (dozwolone 0 lub 1)",
    /*  74 */ "Zła wartość pola „Rekordy zerowe” (dozwolone 0 lub 1)",
    /*  75 */ "Niezrozumiała wartość pola „Kod zapytania”",
    /*  76 */ "Zła wartość pola „Numer rekordu” (zależnie od pola „Kod zapytania”)",
    /*  77 */ "Niezerowa wartość totalizerów",
    /*  78 */ "Cena poza zakresem",
    /*  79 */ "",
    /*  80 */ "Błędny zapis nagłówka",
    /*  81 */ "",
    /*  82 */ "Próba skasowania grupy podstawowej",
    /*  83 */ "Data wsteczna",
    /*  84 */ "Przekroczono dopuszczalną liczbę zmian waluty ewidencyjnej",
    /*  85 */ "Błędna wartość indeksu tablicy Halo",
    /*  86 */ "Kasjer niezaprogramowany",
    /*  87 */ "Data wcześniejsza niż zapisana w bloku fiskalnym",
    /*  88 */ "Za duża liczba znaków w nagłówku (max 240)",
    /*  89 */ "Próba skasowania kierownika",
    /*  90 */ "Niepasująca nazwa rekordu",
    /*  91 */ "Niezerowa wartość sprzedaży towaru",
    /*  92 */ "Błąd zapisu ustawień portów komunikacyjnych",
    /*  93 */ "Za duża zmiana godziny",
    /*  94 */ "",
    /*  95 */ "",
    /*  96 */ "Niezerowa wartość sprzedaży towaru",
    /*  97 */ "Wymagany tryb serwisowy",
    /*  98 */ "Błąd zegara",
    /*  99 */ "Błąd pamięci podręcznej",
    /* 100 */ "Błąd karty pamięci",
    /* 101 */ "Maksymalna liczba zmian stawek PTU",
    /* 102 */ "",
    /* 103 */ "Niezerowy utarg kasjera",
    /* 104 */ "Niezerowy obrót formy płatności",
    /* 105 */ "Niezerowy obrót waluty obcej",
    /* 106 */ "Niezerowy obrót opakowania",
    /* 107 */ "Niezerowy obrót grupy towarowej",
    /* 108 */ "Próba skasowania kasjera zalogowanego",
    /* 109 */ "Korekta czasu w raporcie dobowym już wykonana",
    /* 110 */ "Błąd zapisu ustawień kasy",
    /* 111 */ "Brak grupy towarowej o podanym numerze",
    /* 112 */ "",
    /* 113 */ "",
    /* 114 */ "",
    /* 115 */ "",
    /* 116 */ "",
    /* 117 */ "",
    /* 118 */ "",
    /* 119 */ "",
};

}  // namespace

QString RegisterErrorText(int code) {
    // The bounds check keeps the table index valid: 119 is the last entry, so code 120 or -1 gets
    // the unknown-code text instead of a read past the array.
    if (code < 0 || code >= 120) return QStringLiteral("Nieznany kod błędu kasy");
    // The literals carry Polish letters, so they are decoded explicitly as UTF-8.
    return QString::fromUtf8(kRegisterErrorTable[code]);
}

QString RegisterErrorMessage(int code) {
    // For code 7 this gives "Błąd 7: " followed by table entry 7. For code 150 it gives "Błąd 150:
    // Nieznany kod błędu kasy", because the range check in RegisterErrorText supplies that text.
    return QStringLiteral("Błąd ") + QString::number(code) + QStringLiteral(": ") + RegisterErrorText(code);
}

QString RefusalAdvice(int code) {
    // This stays null only on the default path, and that path returns early, so the conversion at
    // the end always has a text.
    const char* advice = nullptr;
    switch (code) {
        // These are the frame-level codes (checksum, length, frame start or end, frame number):
        // the register got a damaged frame, so the cable and the baud rate are what to check.
        case 1: case 2: case 3: case 4:
            advice = "Kasa odebrała ramkę z błędem: sprawdź kabel i prędkość transmisji (Komunikacja → Parametry "
                     "transmisji), potem powtórz.";
            break;
        // These are codes whose table text reports a name already present in the register's base.
        case 5: case 19: case 29: case 32: case 34: case 37: case 40:
            advice = "Kasa ma już rekord o tej nazwie pod innym numerem: zmień nazwę albo porównaj bazę z kasą "
                     "(Komunikacja z kasą → Programowanie bazy …).";
            break;
        case 7: advice = "Zaprogramuj w kasie tę stawkę PTU (Stawki PTU) albo wybierz stawkę aktywną."; break;
        // Both codes point at a missing goods group, so the groups must be sent first.
        case 9: case 111: advice = "Najpierw wyślij do kasy grupy towarowe, potem powtórz."; break;
        case 10: advice = "Najpierw wyślij do kasy opakowania, potem powtórz."; break;
        // Code 77 reports non-zero totalizers, and the remedy given is the register's daily
        // report.
        case 77: advice = "Wykonaj w kasie raport dobowy, potem powtórz."; break;
        // Both codes refuse a date earlier than one the register already holds, so the computer's
        // clock is the thing to check.
        case 83: case 87:
            advice = "Kasa nie cofa daty: sprawdź datę i godzinę ustawione w komputerze.";
            break;
        // These codes mean the limits on currency and tax-rate changes have been reached, so the
        // advice sends the owner to the register's service.
        case 84: case 101:
            advice = "Pamięć fiskalna nie przyjmie kolejnej zmiany. Skontaktuj się z serwisem kasy.";
            break;
        case 86: advice = "Zaprogramuj tego kasjera w kasie (Kasjerzy), potem powtórz."; break;
        // These codes report non-zero sales or turnover of goods, cashier, payment form, currency,
        // packaging or group, and a zeroing report is the remedy given.
        case 91: case 96: case 103: case 104: case 105: case 106: case 107:
            advice = "Rekord ma sprzedaż od ostatniego zerowania: wykonaj raport zerujący (Wykonywanie raportów), "
                     "potem powtórz.";
            break;
        // Code 97 can be met by an owner or by a technician, so the advice both asks for the
        // service and tells a technician how to go on.
        case 97:
            advice = "To polecenie kasa wykona tylko w trybie serwisowym, który włącza serwisant kasy. Wezwij serwis "
                     "albo, jeśli nim jesteś, włącz w kasie tryb serwisowy i powtórz.";
            break;
        case 108: advice = "Wyloguj tego kasjera w kasie, potem powtórz."; break;
        // Returning empty rather than "\n" lets callers append the result unconditionally: code 0,
        // for example, adds nothing to its message.
        default: return QString();
    }
    // The leading newline puts the advice on its own line below the error message.
    return QStringLiteral("\n") + QString::fromUtf8(advice);
}

QString SilenceAdvice(const RegisterLink& link) {
    // The text is built on each call from the link's port in use and address: %1 takes the port
    // name and %2 the address.
    return QStringLiteral("Sprawdź kabel, port %1 i adres kasy %2 oraz to, czy kasa jest włączona i nie wykonuje "
                          "innej operacji.")
        .arg(ComPortName(link.PortInUse()))
        .arg(link.Address());
}

// Codes without advice show the message alone, since RefusalAdvice then adds nothing.
void ShowRegisterError(Prompts& prompts, int code) { prompts.Message(RegisterErrorMessage(code) + RefusalAdvice(code)); }

#pragma once
#include <QString>

class Prompts;
class RegisterLink;

// Texts of the register's error codes 0-119 (empty where the code has none).
QString RegisterErrorText(int code);
// "Błąd " + code + ": " + text; codes beyond the table say the code is unknown.
QString RegisterErrorMessage(int code);
// What a shop owner can do about a refusal, for the codes met in daily work:
// "\n" and the advice, or empty where the register's text says it all.
QString RefusalAdvice(int code);
// "Sprawdź kabel, port COM1 i adres kasy 1 …": what to check when the register
// is silent.
QString SilenceAdvice(const RegisterLink& link);
// The error message and its advice, as a window shows it.
void ShowRegisterError(Prompts& prompts, int code);

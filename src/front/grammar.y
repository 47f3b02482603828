/* Placeholder until the grammar lands. */
%define api.prefix {placeholder_}
%code { static int placeholder_lex() { return 0; } static void placeholder_error(const char *) {} }
%%
program: %empty ;

/* The grammar: an LALR(1) parser over the tokens of yylex whose actions
   build the syntax tree and make the parse-time checks. Token numbers are
   the node kinds of node.h; bison's own names carry the TK_ prefix, so the
   actions use node.h's. The conflict count below is the one the precedence
   table leaves, each resolved by shifting: a change that adds a conflict
   fails the build. */

%code top {
#include <cstring>
#include "base/diag.h"
#include "base/options.h"
#include "front/lex.h"
#include "front/node.h"
#include "front/parse.h"
#include "regex/regex.h"
#include "values/cell.h"
// The lexer under a name the parser's prefix does not rename.
static inline int lextoken() { return yylex(); }
}

%code requires {
#include <cstdint>
struct Node;
struct Cell;
}

%code {
int funcdepth;
Node *paramlist;
const char *curfuncname;
static int loopdepth;
static Node *beginlist, *endlist;

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

static int krlex()
{
	int t = lextoken();
	switch (t) {
	case NUMBER: case STRING: case VAR: case CALL: case IVAR: case VARNF:
		krlval.cp = tokval.cp;
		break;
	case REGEXPR:
		krlval.s = tokval.s;
		break;
	default:
		krlval.i = tokval.i;
		break;
	}
	return t;
}

static void krerror(const char *msg)
{
	if (strcmp(msg, "memory exhausted") == 0)
		syntaxerror("parser stack overflow");
	else
		syntaxerror("parse error");
}

static Node *compiled(const char *text, int fromstart)
{
	return fatonp(makedfa(text, fromstart));
}

// Under the safe option output to files and commands, and commands piped
// into getline, are refused; no node is built.
static Node *printto(int kind, Node *args, intptr_t mode, Node *target)
{
	if (safemode) {
		syntaxerror(mode == '|' ? "print | is unsafe" :
			    mode == APPEND ? "print >> is unsafe" : "print > is unsafe");
		return nullptr;
	}
	return mkstat3(kind, args, itonp(mode), target);
}

static Node *cmdgetline(Node *target, Node *cmd)
{
	if (safemode) {
		syntaxerror("cmd | getline is unsafe");
		return nullptr;
	}
	return mkop3(GETLINE, target, itonp('|'), cmd);
}

// ~ and !~ (and match()): a constant right side is compiled now.
static Node *matchop(int kind, Node *left, Node *re, int fromstart)
{
	if (isconstnode(re))
		return mkop3(kind, itonp(0), left, compiled(constnodetext(re), fromstart));
	return mkop3(kind, itonp(1), left, re);
}

static Node *substop(int kind, Node *re, Node *repl, Node *target)
{
	if (isconstnode(re))
		return mkop4(kind, itonp(0), compiled(constnodetext(re), 1), repl, target);
	return mkop4(kind, itonp(1), re, repl, target);
}

// The argument of f(): the record, but fflush() flushes everything, as
// fflush("") does.
static Node *emptyarg(int code)
{
	return code == B_FFLUSH ? valnode(nullcell, S_CONST) : recordnode();
}

static Node *implicitprint()
{
	return mkstat2(PRINT, recordnode(), nullptr);
}
}

%define api.prefix {kr}
%define api.token.prefix {TK_}

%union {
	Node *p;
	Cell *cp;
	char *s;
	intptr_t i;
}

%token FIRSTTOKEN 258 PROGRAM 259 PASTAT 260 PASTAT2 261 XBEGIN 262 XEND 263
%token NL 264 ARRAY 265 MATCH 266 NOTMATCH 267
%token <i> MATCHOP 268
%token FINAL 269 DOT 270 ALL 271 CCL 272 NCCL 273 CHAR 274
%token OR 275 STAR 276 QUEST 277 PLUS 278 AND 279 BOR 280
%token APPEND 281 EQ 282 GE 283 GT 284 LE 285 LT 286
%token NE 287 IN 288
%token <i> ARG 289
%token <i> BLTIN 290
%token BREAK 291 CLOSE 292 CONTINUE 293 DELETE 294 DO 295 EXIT 296
%token FOR 297 FUNC 298
%token <i> SUB 299
%token <i> GSUB 300
%token IF 301 INDEX 302 LSUBSTR 303 MATCHFCN 304 NEXT 305 NEXTFILE 306
%token ADD 307 MINUS 308 MULT 309 DIVIDE 310 MOD 311 ASSIGN 312
%token <i> ASGNOP 313
%token ADDEQ 314 SUBEQ 315 MULTEQ 316 DIVEQ 317 MODEQ 318 POWEQ 319
%token <i> PRINT 320
%token <i> PRINTF 321
%token SPRINTF 322 ELSE 323 INTEST 324 CONDEXPR 325 POSTINCR 326 PREINCR 327
%token POSTDECR 328 PREDECR 329
%token <cp> VAR 330
%token <cp> IVAR 331
%token <cp> VARNF 332
%token <cp> CALL 333
%token <cp> NUMBER 334
%token <cp> STRING 335
%token <s> REGEXPR 336
%token GETLINE 337 RETURN 338 SPLIT 339 SUBSTR 340 WHILE 341 CAT 342
%token NOT 343 UMINUS 344 POWER 345 DECR 346 INCR 347 INDIRECT 348 UPLUS 349
%token LASTTOKEN 350

%type <p> item_seq item_list item pat param_list
%type <p> statement_list statement plain_statement opt_simple for_stmt if_head while_head
%type <p> expr print_expr operand lvalue name_ref regex_term
%type <p> expr_list expr_list2 print_expr_list print_args
%type <i> print_word subst_word
%type <cp> func_name
%type <s> regex_lit match_lit regex_body

/* Lowest first. CAT stands for concatenation and UMINUS for unary minus
   and plus. Where no two productions of a level ever meet, the level is
   declared without associativity (%precedence); the language's table
   calls them right (assignment) and left (getline, concatenation, unary
   operators, $), which is the same grouping. */
%precedence ASGNOP
%right '?' ':'
%left BOR
%left AND
%precedence GETLINE
%nonassoc '|' EQ GE GT IN LE LT MATCHOP NE
%precedence CAT
%left '+' '-'
%left '*' '/' '%'
%precedence NOT UMINUS
%right POWER
%precedence INDIRECT

/* Every shift-reduce conflict the levels do not decide is resolved by
   shifting (the dangling else, `a -1` as a subtraction, `$i++` as
   $(i++) for a parameter, `for (k in a)`, a literal as the last argument
   of split or sub, ...). There is no reduce-reduce conflict: see
   match_lit. */
%expect 340

%start prog_text

%%

prog_text
	: item_seq
		{ if (errorflag == 0) progroot = mkstat3(PROGRAM, beginlist, $1, endlist); }
	| error
		{ yyclearin; checkbrackets(); lexstop(); syntaxerror("bailing out"); }
	;

item_seq
	: opt_terms			{ $$ = nullptr; }
	| opt_terms item_list opt_terms	{ $$ = $2; }
	;

item_list
	: item
	| item_list opt_terms item	{ $$ = linklist($1, $3); }
	;

pat
	: expr				{ $$ = truthtest($1); }
	;

item
	: pat				{ $$ = mkstat2(PASTAT, $1, implicitprint()); }
	| pat open_brace statement_list '}'
					{ $$ = mkstat2(PASTAT, $1, $3); }
	| pat ',' pat			{ $$ = rangestat($1, $3, implicitprint()); }
	| pat ',' pat open_brace statement_list '}'
					{ $$ = rangestat($1, $3, $5); }
	| open_brace statement_list '}'	{ $$ = mkstat2(PASTAT, nullptr, $2); }
	| XBEGIN open_brace statement_list '}'
					{ beginlist = linklist(beginlist, $3); $$ = nullptr; }
	| XEND open_brace statement_list '}'
					{ endlist = linklist(endlist, $3); $$ = nullptr; }
	| FUNC func_name '(' param_list close_paren func_begin open_brace statement_list '}'
		{ funcdepth--; curfuncname = nullptr; defunc($2, $4, $8); $$ = nullptr; }
	;

func_name
	: VAR				{ setfuncname($1); $$ = $1; }
	| CALL				{ setfuncname($1); $$ = $1; }
	;

func_begin
	: %empty			{ funcdepth++; }
	;

param_list
	: %empty			{ paramlist = nullptr; $$ = nullptr; }
	| VAR				{ $$ = paramlist = valnode($1, S_VAR); }
	| param_list comma_sep VAR
		{ dupparam($1, $3); $$ = paramlist = linklist($1, valnode($3, S_VAR)); }
	;

statement_list
	: statement
	| statement_list statement	{ $$ = linklist($1, $2); }
	;

statement
	: BREAK stmt_end
		{ if (loopdepth == 0) syntaxerror("break illegal outside of loops");
		  $$ = mkstat1(BREAK, nullptr); }
	| CONTINUE stmt_end
		{ if (loopdepth == 0) syntaxerror("continue illegal outside of loops");
		  $$ = mkstat1(CONTINUE, nullptr); }
	| NEXT stmt_end
		{ if (funcdepth != 0) syntaxerror("next is illegal inside a function");
		  $$ = mkstat1(NEXT, nullptr); }
	| NEXTFILE stmt_end
		{ if (funcdepth != 0) syntaxerror("nextfile is illegal inside a function");
		  $$ = mkstat1(NEXTFILE, nullptr); }
	| EXIT expr stmt_end		{ $$ = mkstat1(EXIT, $2); }
	| EXIT stmt_end			{ $$ = mkstat1(EXIT, nullptr); }
	| RETURN expr stmt_end		{ $$ = mkstat1(RETURN, $2); }
	| RETURN stmt_end		{ $$ = mkstat1(RETURN, nullptr); }
	| CLOSE expr stmt_end		{ $$ = mkstat1(CLOSE, $2); }
	| do_word loop_begin statement loop_end WHILE '(' expr ')' stmt_end
					{ $$ = mkstat2(DO, $3, truthtest($7)); }
	| while_head loop_begin statement
					{ loopdepth--; $$ = mkstat2(WHILE, $1, $3); }
	| for_stmt
	| if_head statement else_word statement
					{ $$ = mkstat3(IF, $1, $2, $4); }
	| if_head statement		{ $$ = mkstat3(IF, $1, $2, nullptr); }
	| open_brace statement_list close_brace
					{ $$ = $2; }
	| plain_statement stmt_end
	| ';' opt_newlines		{ $$ = nullptr; }
	;

for_stmt
	: FOR '(' opt_simple ';' opt_newlines expr ';' opt_newlines opt_simple close_paren loop_begin statement
		{ loopdepth--; $$ = mkstat4(FOR, $3, truthtest($6), $9, $12); }
	| FOR '(' opt_simple ';' ';' opt_newlines opt_simple close_paren loop_begin statement
		{ loopdepth--; $$ = mkstat4(FOR, $3, nullptr, $7, $10); }
	| FOR '(' name_ref IN name_ref close_paren loop_begin statement
		{ loopdepth--; $$ = mkstat3(IN, $3, arrayname($5), $8); }
	;

if_head
	: IF '(' expr close_paren	{ $$ = truthtest($3); }
	;

while_head
	: WHILE '(' expr close_paren	{ $$ = truthtest($3); }
	;

loop_begin
	: %empty			{ loopdepth++; }
	;

loop_end
	: %empty			{ loopdepth--; }
	;

opt_simple
	: %empty			{ $$ = nullptr; }
	| plain_statement
	;

plain_statement
	: print_word print_args '|' operand	{ $$ = printto($1, $2, '|', $4); }
	| print_word print_args APPEND operand	{ $$ = printto($1, $2, APPEND, $4); }
	| print_word print_args GT operand	{ $$ = printto($1, $2, GT, $4); }
	| print_word print_args		{ $$ = mkstat3($1, $2, nullptr, nullptr); }
	| DELETE name_ref '[' expr_list ']'
					{ $$ = mkstat2(DELETE, arrayname($2), $4); }
	| DELETE name_ref		{ $$ = mkstat2(DELETE, arrayname($2), nullptr); }
	| expr				{ $$ = tostatement($1); }
	| error				{ yyclearin; syntaxerror("illegal statement"); $$ = nullptr; }
	;

print_word
	: PRINT
	| PRINTF
	;

print_args
	: %empty			{ $$ = recordnode(); }
	| print_expr_list
	| '(' expr_list2 ')'		{ $$ = $2; }
	;

expr
	: lvalue ASGNOP expr		{ $$ = mkop2($2, $1, $3); }
	| expr '?' expr ':' expr	{ $$ = mkop3(CONDEXPR, truthtest($1), $3, $5); }
	| expr or_op expr %prec BOR	{ $$ = mkop2(BOR, truthtest($1), truthtest($3)); }
	| expr and_op expr %prec AND	{ $$ = mkop2(AND, truthtest($1), truthtest($3)); }
	| expr MATCHOP match_lit	{ $$ = mkop3($2, itonp(0), $1, compiled($3, 0)); }
	| expr MATCHOP expr		{ $$ = matchop($2, $1, $3, 0); }
	| expr IN name_ref		{ $$ = mkop2(INTEST, $1, arrayname($3)); }
	| '(' expr_list2 ')' IN name_ref
					{ $$ = mkop2(INTEST, $2, arrayname($5)); }
	| expr operand %prec CAT	{ $$ = mkop2(CAT, $1, $2); }
	| regex_term
	| operand
	| expr EQ expr			{ $$ = mkop2(EQ, $1, $3); }
	| expr GE expr			{ $$ = mkop2(GE, $1, $3); }
	| expr GT expr			{ $$ = mkop2(GT, $1, $3); }
	| expr LE expr			{ $$ = mkop2(LE, $1, $3); }
	| expr LT expr			{ $$ = mkop2(LT, $1, $3); }
	| expr NE expr			{ $$ = mkop2(NE, $1, $3); }
	| expr '|' GETLINE lvalue	{ $$ = cmdgetline($4, $1); }
	| expr '|' GETLINE		{ $$ = cmdgetline(nullptr, $1); }
	;

print_expr
	: lvalue ASGNOP print_expr	{ $$ = mkop2($2, $1, $3); }
	| print_expr '?' print_expr ':' print_expr
					{ $$ = mkop3(CONDEXPR, truthtest($1), $3, $5); }
	| print_expr or_op print_expr %prec BOR
					{ $$ = mkop2(BOR, truthtest($1), truthtest($3)); }
	| print_expr and_op print_expr %prec AND
					{ $$ = mkop2(AND, truthtest($1), truthtest($3)); }
	| print_expr MATCHOP match_lit	{ $$ = mkop3($2, itonp(0), $1, compiled($3, 0)); }
	| print_expr MATCHOP print_expr	{ $$ = matchop($2, $1, $3, 0); }
	| print_expr IN name_ref	{ $$ = mkop2(INTEST, $1, arrayname($3)); }
	| '(' expr_list2 ')' IN name_ref
					{ $$ = mkop2(INTEST, $2, arrayname($5)); }
	| print_expr operand %prec CAT	{ $$ = mkop2(CAT, $1, $2); }
	| regex_term
	| operand
	;

regex_term
	: regex_lit			{ $$ = mkop3(MATCH, itonp(0), recordnode(), compiled($1, 0)); }
	| NOT regex_term		{ $$ = mkop1(NOT, truthtest($2)); }
	;

/* After ~ a literal is the match's own operand, never a bare regex (which
   would match $0). The literal of the match completes with a shift of
   its closing '/' while the bare one must first reduce regex_body: the
   shift wins, so the match takes the literal whatever follows. */
match_lit
	: '/' regex_start REGEXPR '/'	{ $$ = $3; }
	;

regex_lit
	: regex_body '/'
	;

regex_body
	: '/' regex_start REGEXPR	{ $$ = $3; }
	;

regex_start
	: %empty			{ regexnext(); }
	;

operand
	: operand '+' operand		{ $$ = mkop2(ADD, $1, $3); }
	| operand '-' operand		{ $$ = mkop2(MINUS, $1, $3); }
	| operand '*' operand		{ $$ = mkop2(MULT, $1, $3); }
	| operand '/' operand		{ $$ = mkop2(DIVIDE, $1, $3); }
	| operand '%' operand		{ $$ = mkop2(MOD, $1, $3); }
	| operand POWER operand		{ $$ = mkop2(POWER, $1, $3); }
	| '-' operand %prec UMINUS	{ $$ = mkop1(UMINUS, $2); }
	| '+' operand %prec UMINUS	{ $$ = mkop1(UPLUS, $2); }
	| NOT operand			{ $$ = mkop1(NOT, truthtest($2)); }
	| '(' expr ')'			{ $$ = $2; }
	| NUMBER			{ $$ = valnode($1, S_CONST); }
	| STRING			{ $$ = valnode($1, S_CONST); }
	| lvalue
	| DECR lvalue			{ $$ = mkop1(PREDECR, $2); }
	| INCR lvalue			{ $$ = mkop1(PREINCR, $2); }
	| lvalue DECR			{ $$ = mkop1(POSTDECR, $1); }
	| lvalue INCR			{ $$ = mkop1(POSTINCR, $1); }
	| BLTIN '(' ')'			{ $$ = mkop2(BLTIN, itonp($1), emptyarg($1)); }
	| BLTIN				{ $$ = mkop2(BLTIN, itonp($1), recordnode()); }
	| BLTIN '(' expr_list ')'	{ $$ = mkop2(BLTIN, itonp($1), $3); }
	| CALL '(' ')'			{ $$ = mkop2(CALL, valnode($1, S_VAR), nullptr); }
	| CALL '(' expr_list ')'	{ $$ = mkop2(CALL, valnode($1, S_VAR), $3); }
	| GETLINE lvalue LT operand	{ $$ = mkop3(GETLINE, $2, itonp(LT), $4); }
	| GETLINE LT operand		{ $$ = mkop3(GETLINE, nullptr, itonp(LT), $3); }
	| GETLINE lvalue		{ $$ = mkop3(GETLINE, $2, nullptr, nullptr); }
	| GETLINE			{ $$ = mkop3(GETLINE, nullptr, nullptr, nullptr); }
	| INDEX '(' expr comma_sep expr ')'
					{ $$ = mkop2(INDEX, $3, $5); }
	| INDEX '(' expr comma_sep regex_lit ')'
		{ syntaxerror("index() doesn't permit regular expressions");
		  $$ = mkop2(INDEX, $3, reinterpret_cast<Node *>($5)); }
	| MATCHFCN '(' expr comma_sep regex_lit ')'
					{ $$ = mkop3(MATCHFCN, itonp(0), $3, compiled($5, 1)); }
	| MATCHFCN '(' expr comma_sep expr ')'
					{ $$ = matchop(MATCHFCN, $3, $5, 1); }
	| SPLIT '(' expr comma_sep name_ref comma_sep expr ')'
					{ $$ = mkop4(SPLIT, $3, arrayname($5), $7, itonp(STRING)); }
	| SPLIT '(' expr comma_sep name_ref comma_sep regex_lit ')'
					{ $$ = mkop4(SPLIT, $3, arrayname($5), compiled($7, 1), itonp(REGEXPR)); }
	| SPLIT '(' expr comma_sep name_ref ')'
					{ $$ = mkop4(SPLIT, $3, arrayname($5), nullptr, itonp(STRING)); }
	| SPRINTF '(' expr_list ')'	{ $$ = mkop1(SPRINTF, $3); }
	| subst_word '(' regex_lit comma_sep expr ')'
		{ $$ = mkop4($1, itonp(0), compiled($3, 1), $5, recordnode()); }
	| subst_word '(' expr comma_sep expr ')'
		{ $$ = substop($1, $3, $5, recordnode()); }
	| subst_word '(' regex_lit comma_sep expr comma_sep lvalue ')'
		{ $$ = mkop4($1, itonp(0), compiled($3, 1), $5, $7); }
	| subst_word '(' expr comma_sep expr comma_sep lvalue ')'
		{ $$ = substop($1, $3, $5, $7); }
	| SUBSTR '(' expr comma_sep expr comma_sep expr ')'
					{ $$ = mkop3(SUBSTR, $3, $5, $7); }
	| SUBSTR '(' expr comma_sep expr ')'
					{ $$ = mkop3(SUBSTR, $3, $5, nullptr); }
	;

subst_word
	: SUB
	| GSUB
	;

lvalue
	: name_ref
	| name_ref '[' expr_list ']'	{ $$ = mkop2(ARRAY, arrayname($1), $3); }
	| IVAR				{ $$ = mkop1(INDIRECT, valnode($1, S_VAR)); }
	/* $f[i] is the field $(f[i]) of a global array f, and $f[i]++ increments
	   that field, as $x++ does for a global x. */
	| IVAR '[' expr_list ']'
		{ $$ = mkop1(INDIRECT, mkop2(ARRAY, arrayname(valnode($1, S_VAR)), $3)); }
	| INDIRECT operand		{ $$ = mkop1(INDIRECT, $2); }
	;

name_ref
	: VAR				{ $$ = valnode($1, S_VAR); }
	| ARG				{ $$ = mkop1(ARG, itonp($1)); }
	| VARNF				{ $$ = mkop1(VARNF, celltonp($1)); }
	;

expr_list
	: expr
	| expr_list comma_sep expr	{ $$ = linklist($1, $3); }
	;

expr_list2
	: expr comma_sep expr		{ $$ = linklist($1, $3); }
	| expr_list2 comma_sep expr	{ $$ = linklist($1, $3); }
	;

print_expr_list
	: print_expr
	| print_expr_list comma_sep print_expr
					{ $$ = linklist($1, $3); }
	;

comma_sep	: ',' | comma_sep NL ;
and_op		: AND | and_op NL ;
or_op		: BOR | or_op NL ;
do_word		: DO | do_word NL ;
else_word	: ELSE | else_word NL ;
open_brace	: '{' | open_brace NL ;
close_brace	: '}' | close_brace NL ;
close_paren	: ')' | close_paren NL ;
newlines	: NL | newlines NL ;
opt_newlines	: %empty | newlines ;
terms		: NL | ';' | terms NL | terms ';' ;
opt_terms	: %empty | terms ;
stmt_end	: newlines | ';' opt_newlines ;

%%

int parseprogram()
{
	return krparse();
}

void parsereset()
{
	lexreset();
	funcdepth = loopdepth = 0;
	paramlist = nullptr;
	curfuncname = nullptr;
	beginlist = endlist = nullptr;
	progroot = nullptr;
	rangecount = 0;
	tokval = {};
}

// The dispatch table: the handler of every node kind, indexed by
// kind - FIRSTTOKEN. Kinds that are only tokens (or only occur in regular-
// expression trees) map to nop, which the evaluator never calls.
#include "krell.h"

// The execution core defines the real nop; this one stands in until then.
__attribute__((weak)) Cell *nop(Node **, int)
{
	fatal("illegal statement");
}

Handler handlertab[LASTTOKEN - FIRSTTOKEN + 1] = {
	nop,		// 258 FIRSTTOKEN
	runprogram,	// 259 PROGRAM
	patact,		// 260 PASTAT
	rangepat,	// 261 PASTAT2
	nop,		// 262 XBEGIN
	nop,		// 263 XEND
	nop,		// 264 NL
	array,		// 265 ARRAY
	matchre,	// 266 MATCH
	matchre,	// 267 NOTMATCH
	nop,		// 268 MATCHOP
	nop,		// 269 FINAL
	nop,		// 270 DOT
	nop,		// 271 ALL
	nop,		// 272 CCL
	nop,		// 273 NCCL
	nop,		// 274 CHAR
	nop,		// 275 OR
	nop,		// 276 STAR
	nop,		// 277 QUEST
	nop,		// 278 PLUS
	logical,	// 279 AND
	logical,	// 280 BOR
	nop,		// 281 APPEND
	compare,	// 282 EQ
	compare,	// 283 GE
	compare,	// 284 GT
	compare,	// 285 LE
	compare,	// 286 LT
	compare,	// 287 NE
	forin,		// 288 IN
	arg,		// 289 ARG
	builtin,	// 290 BLTIN
	jumpop,		// 291 BREAK
	closestream,	// 292 CLOSE
	jumpop,		// 293 CONTINUE
	adelete,	// 294 DELETE
	dowhile,	// 295 DO
	jumpop,		// 296 EXIT
	forloop,	// 297 FOR
	nop,		// 298 FUNC
	sub,		// 299 SUB
	gsub,		// 300 GSUB
	ifelse,		// 301 IF
	strindex,	// 302 INDEX
	nop,		// 303 LSUBSTR
	matchre,	// 304 MATCHFCN
	jumpop,		// 305 NEXT
	jumpop,		// 306 NEXTFILE
	arithop,	// 307 ADD
	arithop,	// 308 MINUS
	arithop,	// 309 MULT
	arithop,	// 310 DIVIDE
	arithop,	// 311 MOD
	assignop,	// 312 ASSIGN
	nop,		// 313 ASGNOP
	assignop,	// 314 ADDEQ
	assignop,	// 315 SUBEQ
	assignop,	// 316 MULTEQ
	assignop,	// 317 DIVEQ
	assignop,	// 318 MODEQ
	assignop,	// 319 POWEQ
	printop,	// 320 PRINT
	krellprintf,	// 321 PRINTF
	krellsprintf,	// 322 SPRINTF
	nop,		// 323 ELSE
	intest,		// 324 INTEST
	ternary,	// 325 CONDEXPR
	incdec,		// 326 POSTINCR
	incdec,		// 327 PREINCR
	incdec,		// 328 POSTDECR
	incdec,		// 329 PREDECR
	nop,		// 330 VAR
	nop,		// 331 IVAR
	getnfval,	// 332 VARNF
	callfunc,	// 333 CALL
	nop,		// 334 NUMBER
	nop,		// 335 STRING
	nop,		// 336 REGEXPR
	getline,	// 337 GETLINE
	jumpop,		// 338 RETURN
	split,		// 339 SPLIT
	substr,		// 340 SUBSTR
	whileloop,	// 341 WHILE
	joinstr,	// 342 CAT
	logical,	// 343 NOT
	arithop,	// 344 UMINUS
	arithop,	// 345 POWER
	nop,		// 346 DECR
	nop,		// 347 INCR
	fieldref,	// 348 INDIRECT
	nop,		// 349 LASTTOKEN
};

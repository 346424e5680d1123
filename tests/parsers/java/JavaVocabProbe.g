// A parser over the fixed Java vocabulary that recognises nothing of interest: the tests use the
// token-name table and getTokenName that the tool generates for every parser of this vocabulary.
options {
	language = "Cpp";
	namespace = "talvor";
}

class JavaVocabProbe extends Parser;

options {
	importVocab = JavaVocab;
	k = 1;
}

probe
	:	EOF
	;

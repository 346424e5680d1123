class A { void m() { class M { { } } } }

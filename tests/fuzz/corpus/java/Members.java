package p;

import java.util.*;
import static java.lang.Math.max;

class Members<T extends Comparable<T>> {
    T value;
    Members<T> next;
    int count;
    static Members<String> make() { return new Members<>(); }
    enum Kind { ONE, TWO }
    interface Visitor { void visit(Members<?> m); }

    void walk(String s, int... more) {
        this.next.value = null;
        s.length();
        Members.make().next.count++;
        new Members<T>().count = max(1, more.length);
        int[] a = {1, 2};
        Visitor v = m -> m.count = a[0];
        for (Kind k : Kind.values()) { k.ordinal(); }
        List<Members<T>> list = new ArrayList<>();
        list.get(0).next.walk(s.substring(1), 2);
        Object o = (Members<T>) null;
        super.toString();
    }
}

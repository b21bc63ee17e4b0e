package org.example.game;

/** The test app's activity: declares the library's native callbacks and calls them on request. */
public final class GameActivity {
    private static Thread firing;

    private GameActivity() {}

    public static native void jniVideoWatched();

    public static native void jniVideoStatus(int status);

    public static native void jniItemBought(int product);

    public static native void jniOfferwallStatus();

    public static native void jniShowBigAd();

    /** Calls each native callback once, in declaration order. */
    public static void fireEach(int status, int product) {
        jniVideoWatched();
        jniVideoStatus(status);
        jniItemBought(product);
        jniOfferwallStatus();
        jniShowBigAd();
    }

    /** Starts a Java thread that reports products 1..count bought, each with a watched video
     *  and a video status of product % 2. */
    public static synchronized void startFiring(int count) {
        firing = new Thread(() -> {
            for (int product = 1; product <= count; ++product) {
                jniItemBought(product);
                jniVideoWatched();
                jniVideoStatus(product % 2);
            }
        });
        firing.start();
    }

    /** Waits for the thread of startFiring; false when interrupted. */
    public static synchronized boolean joinFiring() {
        try {
            firing.join();
            return true;
        } catch (InterruptedException e) {
            return false;
        }
    }
}
